// A published update site judged as a deployed client of a package would judge it: the version
// file, the program and its signature fetched with the client's own downloads, bounds,
// parsing, "is it newer" rule and signature check, each problem put in an operator's words.
// A client stops at the first problem; the check goes on where it can, so one run shows all.
#pragma once

#include <string>
#include <vector>

#include "update/download.h"
#include "update/update_check.h"

namespace mc {

struct SiteFinding {
  bool problem = false;  // false: what was found, for the operator's information
  std::string text;
};

// Fetches into record.workDirectory (files named "site-check-*", deleted again) over `http`,
// from the server, port and paths of `record`, compared with its localVersion and its key.
std::vector<SiteFinding> CheckSite(const UpdateRecord& record, HttpClient& http,
                                   char pathSeparator);

// A failed download in words: "HTTP status 404", "unreachable (...)", ...
std::string ExplainDownload(const DownloadReport& report, const DownloadLimits& limits);

}  // namespace mc
