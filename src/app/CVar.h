// Console variables: the engine's only configuration, filled from the command line.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "js/JSObject.h"

namespace moxtrell {

// Keeps console variables by name in values_, each a Value of one of three kinds; Game and main
// read them through Instance() and Get.
class CVar : public JSObject {
 public:
  // Base of the three value kinds; the kind is fixed at construction and never changes.
  class Value {
   public:
    explicit Value(int type) : type_(type) {}
    virtual ~Value() = default;
    // The codes 0, 1 and 2 are set only by the Boolean, Number and String constructors below.
    bool IsBoolean() const { return type_ == 0; }
    bool IsNumber() const { return type_ == 1; }
    bool IsString() const { return type_ == 2; }
    int type() const { return type_; }
    template <typename T>
    T* As() {
      return static_cast<T*>(this);
    }

   private:
    int type_;
  };

  class Boolean : public Value {
   public:
    explicit Boolean(bool value) : Value(0), value_(value) {}
    bool value_;
  };

  class Number : public Value {
   public:
    explicit Number(double value) : Value(1), value_(value) {}
    double value_;
  };

  class String : public Value {
   public:
    explicit String(std::string value) : Value(2), value_(std::move(value)) {}
    std::string value_;
  };

  static CVar* Instance();

  CVar() = default;
  ~CVar() override;

  void Register(const std::string& name, Value* value);
  // found reports whether the name was registered; read the returned pointer only when found is
  // true.
  Value* Get(const std::string& name, bool& found);
  bool Exists(const std::string& name) const;
  void LogVariables();
  void ParseCommandLine(const int& argc, char** argv);

  static bool Match(const std::string& token, const std::string& text, int& position);
  static void ReadToken(std::string& out, const std::vector<std::string>& delimiters,
                        const std::string& text, int& position);
  // The game directory is the directory part of the program path; "." when it has none.
  static std::string DirectoryOfProgram(const std::string& program);
  // Turns a command-line token into one of the three value kinds.
  static Value* MakeValue(const std::string& token);

  static void RegisterFunctions(v8::Local<v8::Object>& object);

 private:
  static void JSRegister(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSExists(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSGet(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSLog(const v8::FunctionCallbackInfo<v8::Value>& args);

  // Holds raw pointers; the values are made with AllocatedMemory::Construct by the script binding.
  std::map<std::string, Value*> values_;
};

}  // namespace moxtrell
