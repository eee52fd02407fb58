// Block lookup and line replacement over a shader file's text.
#include "app/programs/ShaderTextBlocks.h"

#include <cstring>
#include <vector>

namespace {

// Lines are cut at '\n' only, so a file with "\r\n" endings leaves '\r' at the end of each line.
// Counting it as space keeps it out of a block's name.
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n';
}

// At most `most` words are gathered and the rest of the line is ignored. A blank line gives an
// empty list.
std::vector<std::string> Words(const std::string& line, std::size_t most)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    while (words.size() < most) {
        while (i < line.size() && IsSpace(line[i])) {
            i++;
        }
        if (i == line.size()) {
            break;
        }
        const std::size_t start = i;
        while (i < line.size() && !IsSpace(line[i])) {
            i++;
        }
        words.push_back(line.substr(start, i - start));
    }
    return words;
}

// A word shorter than the marker compares unequal. A longer one may match: "#endglslX" counts as
// an end line.
bool StartsWith(const std::string& word, const char* marker)
{
    return word.compare(0, std::strlen(marker), marker) == 0;
}

// Where the text of block `name` lies in `fileText`: from the character
// after its begin line to the first character of its end line.
bool FindBlockRange(const std::string& fileText, const std::string& name, std::size_t& first,
                    std::size_t& last)
{
    bool inside = false;
    bool inWanted = false;
    std::size_t lineStart = 0;
    while (lineStart < fileText.size()) {
        std::size_t lineEnd = fileText.find('\n', lineStart);
        // A last line without '\n' ends at the end of the text, and `next` then stops the loop.
        const std::size_t next = lineEnd == std::string::npos ? fileText.size() : lineEnd + 1;
        if (lineEnd == std::string::npos) {
            lineEnd = fileText.size();
        }
        const std::vector<std::string> words =
            Words(fileText.substr(lineStart, lineEnd - lineStart), 3);
        const std::string firstWord = words.empty() ? std::string() : words[0];
        if (StartsWith(firstWord, "#beginglsl")) {
            if (inside) {
                return false;  // the loader stops here too
            }
            inside = true;
            // The name is the third word; a begin line with fewer words matches only an empty
            // `name`.
            inWanted = words.size() >= 3 ? words[2] == name : name.empty();
            // Set for every block passed, so it means something to the caller only when the
            // function returns true.
            first = next;
        } else if (StartsWith(firstWord, "#endglsl")) {
            if (!inside) {
                return false;
            }
            if (inWanted) {
                last = lineStart;
                // The first block of that name wins, and text after it is not looked at. A block
                // that is never ended falls through to false.
                return true;
            }
            inside = false;
        }
        lineStart = next;
    }
    return false;
}

}  // namespace

// `text` is left as it was when the block is not found.
bool BlockText(const std::string& fileText, const std::string& name, std::string& text)
{
    std::size_t first = 0;
    std::size_t last = 0;
    if (!FindBlockRange(fileText, name, first, last)) {
        return false;
    }
    text = fileText.substr(first, last - first);
    return true;
}

BlockEdit ReplaceLinesInBlock(std::string& fileText, const std::string& name,
                              const std::string& from, const std::string& to)
{
    std::size_t first = 0;
    std::size_t last = 0;
    if (!FindBlockRange(fileText, name, first, last)) {
        return BlockEdit::noSuchBlock;
    }
    // Whole lines only: a match starts where a line starts.
    std::size_t found = std::string::npos;
    // The search steps on by one character, so overlapping runs count too: "a\na\n" is found twice
    // in "a\na\na\n", at 0 and at 2.
    for (std::size_t at = fileText.find(from, first); at != std::string::npos && at < last;
         at = fileText.find(from, at + 1)) {
        // Rejects a match that runs past the block into its end line, and one that starts in
        // mid-line. The block's first character needs no '\n' test, since `first` already is a
        // line start.
        if (at + from.size() > last || (at != first && fileText[at - 1] != '\n')) {
            continue;
        }
        if (found != std::string::npos) {
            return BlockEdit::linesFoundTwice;
        }
        found = at;
    }
    // An empty `from` never reaches the replacement, where it would insert `to` instead of
    // replacing lines.
    if (found == std::string::npos || from.empty()) {
        return BlockEdit::linesNotFound;
    }
    fileText.replace(found, from.size(), to);
    return BlockEdit::done;
}
