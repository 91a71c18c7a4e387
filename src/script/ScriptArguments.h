// The argument shapes that the script functions share: one text argument, a path for the file
// calls, and one number code asked about.
#pragma once

#include <string>

#include <v8.h>

#include "js/JSWrapper.h"

namespace moxtrell {

// The first argument of a function that takes one text ("S"): true with the text, or false
// after the check's message and then failure, when one is given.
bool TextArgument(JSWrapper& wrapper, std::string& text, const char* failure = nullptr);

// Whether a path the function was given may reach the file calls (GameDirectory::Accepts, with
// the function's name): false after the error for a path holding a NUL character; an absolute
// path passes with the warning that says where it is taken.
bool AcceptedPath(const JSWrapper& wrapper, const std::string& path);

// TextArgument for a path: also false when AcceptedPath refuses it.
bool PathArgument(JSWrapper& wrapper, std::string& path, const char* failure = nullptr);

// Returns answer(code) for the number code in the first argument ("N"). The key and button
// state functions answer even when the check fails: for code 0, after the check's message.
template <typename Answer>
void AnswerForCode(const v8::FunctionCallbackInfo<v8::Value>& args, const Answer& answer) {
  JSWrapper wrapper(args);
  wrapper.Check("N");
  wrapper.ReturnBoolean(answer(wrapper.GetValue<int>(0, 0)));
}

}  // namespace moxtrell
