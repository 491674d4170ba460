// What reached the port in readable form: the job-control lines before the
// PostScript as text (ESC as <ESC>), the PostScript by its DSC comments with
// the plug-in's insertions in full, and the job-control lines after %%EOF.
#pragma once

#include <string>
#include <string_view>

namespace drvhost {

// Where the PostScript of a job starts and ends (after its %%EOF line);
// npos for the start when there is none.
struct PostScriptSpan {
  size_t begin = std::string_view::npos;
  size_t end = 0;
};
PostScriptSpan findPostScript(std::string_view job);

std::string showJob(std::string_view job);

}  // namespace drvhost
