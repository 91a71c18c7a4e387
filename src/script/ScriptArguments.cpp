// The argument shapes that the singletons' script functions share.
#include "script/ScriptArguments.h"

#include "core/GameDirectory.h"
#include "core/Log.h"

namespace moxtrell {

// On a failed check the text is left unchanged and false is returned; the caller's message is
// logged only when one is given.
bool TextArgument(JSWrapper& wrapper, std::string& text, const char* failure) {
  if (!wrapper.Check("S")) {
    if (failure != nullptr) {
      Log(LogSeverity::Error, failure);
    }
    return false;
  }
  text = wrapper.GetValue<std::string>(0, "undefined");
  return true;
}

bool AcceptedPath(const JSWrapper& wrapper, const std::string& path) {
  return GameDirectory::Accepts(path, wrapper.CallName());
}

bool PathArgument(JSWrapper& wrapper, std::string& path, const char* failure) {
  // The && stops at a failed text check, so AcceptedPath never runs then; a refused path is
  // already written into path when false comes back.
  return TextArgument(wrapper, path, failure) && AcceptedPath(wrapper, path);
}

}  // namespace moxtrell
