// Why a model file could not be read: the fatal message a first load stops with, and where.
#pragma once

#include <string>

namespace moxtrell {

struct ModelLoadFailure {
  std::string message;
  std::string context;
  int line = 0;

  static ModelLoadFailure At(const std::string& message, const std::string& context, const int& line) {
    ModelLoadFailure failure;
    failure.message = message;
    failure.context = context;
    failure.line = line;
    return failure;
  }
};

}  // namespace moxtrell
