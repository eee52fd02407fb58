// Where the printer of build records tells a front end that the console
// lines written now are lines of build records: the page counts them to
// pair each with its record; a terminal needs nothing.
#pragma once

namespace GlShaderMgr {

// True right before the printer writes record lines, false right after.
void MarkRecordLines(bool printing);

}  // namespace GlShaderMgr
