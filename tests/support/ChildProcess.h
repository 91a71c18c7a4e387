// Runs a piece of test code in a forked child and collects its exit status and standard output,
// for code that is meant to end the process (fatal assertions, the leak check at exit).
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace moxtrell::testing {

struct ChildResult {
  int exit_status = -1;
  std::string output;
};

inline ChildResult RunInChild(const std::function<void()>& body) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) {
    return {};
  }
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipe_fds[0]);
    dup2(pipe_fds[1], STDOUT_FILENO);
    body();
    std::fflush(stdout);
    std::exit(0);  // runs the at-exit releases, as leaving main does
  }
  close(pipe_fds[1]);
  ChildResult result;
  char buffer[4096];
  ssize_t n = 0;
  while ((n = read(pipe_fds[0], buffer, sizeof(buffer))) > 0) {
    result.output.append(buffer, static_cast<size_t>(n));
  }
  close(pipe_fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace moxtrell::testing
