/*
 * Prints check problems one per line as "DIR/file:line: message" and counts them in a one-line
 * summary.
 */
#include <iostream>

#include "mcpack.h"

namespace mcpack {

void Report(const std::string& dir, const std::vector<mc::PackageProblem>& problems) {
  for (const mc::PackageProblem& problem : problems) {
    // A '/' is added after dir only when it is missing.
    std::cout << (dir.ends_with('/') ? dir : dir + "/") << problem.file;
    // A line of 0 or less is left out.
    if (problem.line > 0) std::cout << ':' << problem.line;
    std::cout << ": " << problem.message << '\n';
  }
}

std::string Summary(const std::string& dir, size_t problems) {
  if (problems == 0) return dir + ": no problems";
  return dir + ": " + std::to_string(problems) + (problems == 1 ? " problem" : " problems");
}

}  // namespace mcpack
