// Reading a lesson file: header, Markdown text, #change and #solution
// sections, each checked where it stands so the message names its line.
#include "app/lessons/LessonFile.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "app/programs/ShaderTextBlocks.h"

namespace {

// Parses a lesson file in one forward pass and builds two shader texts from it. ReadLesson runs a
// LessonReader, whose steps share the cursor `next`: the header fills the title, settings and
// check, the text up to the first section is kept, and each section then edits a copy of the
// shipped file. The #change sections build the starting text, and the #solution sections go on
// from there to the second solution. The first failure fills the problem record and ends the
// reading. ApplyLessonSettings later makes the settings that were tried during reading.
std::string Trimmed(const std::string& s)
{
    const std::size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return std::string();
    }
    const std::size_t last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// A newline ends a line rather than starting another, so "a\n\nb\n" gives "a", "" and "b" with no
// empty line after them. The carriage return of a CRLF file is dropped, so that its lines can
// match text with plain newlines.
std::vector<std::string> LinesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// The whole word has to be a number: "0.5x" stops strtod before the end and is refused. errno is
// cleared first because strtod sets it only on a range error, as for "1e999". The words "nan" and
// "inf" do pass, so a caller that needs a range must test it.
bool ParseNumber(const std::string& word, double& number)
{
    const std::string w = Trimmed(word);
    if (w.empty()) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    number = std::strtod(w.c_str(), &end);
    return errno == 0 && end == w.c_str() + w.size();
}

// The value text as the kind of the parameter wants it: on/off for a
// toggle, one number, or three numbers apart by commas or blanks.
bool ParseValue(ParamKind kind, const std::string& text, ParamValue& value)
{
    const std::string t = Trimmed(text);
    if (kind == ParamKind::Toggle) {
        if (t == "on" || t == "true" || t == "1") {
            value = ParamValue::Flag(true);
            return true;
        }
        if (t == "off" || t == "false" || t == "0") {
            value = ParamValue::Flag(false);
            return true;
        }
        return false;
    }
    if (kind == ParamKind::Colour || kind == ParamKind::Position || kind == ParamKind::Direction) {
        std::string spaced = t;
        for (char& c : spaced) {
            // Commas become blanks, so "1,0.5,0" and "1 0.5 0" split into the same three words.
            c = c == ',' ? ' ' : c;
        }
        std::istringstream words(spaced);
        std::string word;
        double v[3] = {0.0, 0.0, 0.0};
        int count = 0;
        while (words >> word) {
            // The count is tested first, so a fourth word is refused before v[3] could be touched.
            if (count == 3 || !ParseNumber(word, v[count])) {
                return false;
            }
            count++;
        }
        value = ParamValue::Triple(v[0], v[1], v[2]);
        // `value` is set even when there were fewer than three numbers, so it means something only
        // when true is returned.
        return count == 3;
    }
    double x = 0.0;
    if (!ParseNumber(t, x)) {
        return false;
    }
    value = ParamValue::Scalar(x);
    return true;
}

// Reads one lesson file; every method returns false after filling
// `problem`.
class LessonReader {
public:
    // The lines are a copy, but `shippedText`, `into` and `problemOut` are held by reference and
    // must outlive the reader. The path is filled in here, so Fail needs to add only the line and
    // message.
    LessonReader(const std::string& fileText, const std::string& path,
                 const std::string& shippedText, Lesson& into, LessonProblem& problemOut)
        : lines(LinesOf(fileText)), shipped(shippedText), lesson(into), problem(problemOut)
    {
        problem.path = path;
        lesson.path = path;
    }

    // The order is fixed: each step starts where the one before left `next`, and && stops at the
    // first failure, so that problem is the one kept.
    bool Read() { return ReadHeader() && ReadText() && ReadSections() && CheckComplete(); }

private:
    // Returns false without exception, so a caller can record the problem and leave in one
    // statement.
    bool Fail(int line, const std::string& message)
    {
        problem.line = line;
        problem.message = message;
        return false;
    }

    // Stops at the first blank line and leaves it to ReadText, which trims it. A file that begins
    // with a blank line therefore has an empty header, and CheckComplete reports the missing
    // title.
    bool ReadHeader()
    {
        for (; next < lines.size() && !Trimmed(lines[next]).empty(); next++) {
            const int line = static_cast<int>(next) + 1;
            // Only the first colon splits the line, so "title: Light: basics" keeps "Light:
            // basics" as its value.
            const std::size_t colon = lines[next].find(':');
            if (colon == std::string::npos) {
                return Fail(line, "a header line is \"key: value\"; this one has no colon");
            }
            const std::string key = Trimmed(lines[next].substr(0, colon));
            const std::string value = Trimmed(lines[next].substr(colon + 1));
            if (!ReadHeaderLine(line, key, value)) {
                return false;
            }
        }
        return true;
    }

    bool ReadHeaderLine(int line, const std::string& key, const std::string& value)
    {
        if (key == "title") {
            // A non-empty title is enough to detect a second one, because an empty title fails at
            // once.
            if (!lesson.title.empty()) {
                return Fail(line, "a second title");
            }
            lesson.title = value;
            return !value.empty() || Fail(line, "the title is empty");
        }
        if (key == "set") {
            return ReadSetting(line, value);
        }
        if (key == "check") {
            if (checkLine != 0) {
                return Fail(line, "a second check");
            }
            checkLine = line;
            return ReadCheck(line, value);
        }
        return Fail(line, "unknown key \"" + key + "\" (the keys are title, set and check)");
    }

    bool ReadSetting(int line, const std::string& value)
    {
        const std::size_t equals = value.find('=');
        if (equals == std::string::npos) {
            return Fail(line, "set needs \"name = value\"");
        }
        LessonSetting setting;
        setting.name = Trimmed(value.substr(0, equals));
        setting.line = line;
        const int index = FindParameter(setting.name);
        if (index < 0) {
            // The name is settled before the value, since the kind of the parameter decides how
            // the value text is read.
            return Fail(line, "the table has no parameter \"" + setting.name + "\"");
        }
        const ParamInfo& info = ParameterAt(index);
        if (!ParseValue(info.kind, value.substr(equals + 1), setting.value)) {
            return Fail(line, "\"" + Trimmed(value.substr(equals + 1)) + "\" is no " +
                                  ParamKindName(info.kind) + " value for " + setting.name);
        }
        // Tried on the table and put back: the table's own checks decide.
        const ParamValue before = ParameterValueAt(index);
        std::string reason;
        if (!SetParameter(setting.name, setting.value, reason)) {
            return Fail(line, "the table refuses " + setting.name + " = " +
                                  Trimmed(value.substr(equals + 1)) + ": " + reason);
        }
        // Putting the old value back also means that each setting is tried alone, not on top of
        // the settings before it.
        std::string ignored;
        SetParameter(setting.name, before, ignored);
        lesson.settings.push_back(setting);
        return true;
    }

    bool ReadCheck(int line, const std::string& value)
    {
        // The last comma splits off the tolerance. Views are parted by blanks: in "gouraud, phong,
        // 0.001" the first view would be read as "gouraud," and refused as unknown.
        const std::size_t comma = value.rfind(',');
        if (comma == std::string::npos) {
            return Fail(line, "check needs \"views, tolerance\", e.g. \"gouraud phong, 0.001\"");
        }
        std::istringstream views(value.substr(0, comma));
        std::string view;
        while (views >> view) {
            if (view == "gouraud") {
                lesson.views.push_back(LessonView::gouraud);
            } else if (view == "phong") {
                lesson.views.push_back(LessonView::phong);
            } else {
                return Fail(line,
                            "unknown view \"" + view + "\" (the views are gouraud and phong)");
            }
        }
        if (lesson.views.empty()) {
            return Fail(line, "check names no view");
        }
        // The range is written as a negated "inside" test so that NaN, which fails every
        // comparison, is refused too. 0 is allowed and 1 is not.
        if (!ParseNumber(value.substr(comma + 1), lesson.tolerance) ||
            !(lesson.tolerance >= 0.0 && lesson.tolerance < 1.0)) {
            return Fail(line, "the tolerance is a share of the pixels, from 0 to below 1");
        }
        return true;
    }

    // A test of the beginning only: "#changes x" counts as a section start as well, and
    // ReadSection then refuses its marker as unknown. Markdown headings such as "# Light" stay
    // text.
    static bool IsSectionStart(const std::string& line)
    {
        const std::string t = Trimmed(line);
        return t.rfind("#change", 0) == 0 || t.rfind("#solution", 0) == 0;
    }

    bool ReadText()
    {
        std::string text;
        for (; next < lines.size() && !IsSectionStart(lines[next]); next++) {
            text += lines[next] + "\n";
        }
        // Empty lines at both ends are cut and one newline is put back at the end; empty lines
        // between paragraphs stay. A text of nothing but empty lines becomes an empty string.
        const std::size_t first = text.find_first_not_of('\n');
        const std::size_t last = text.find_last_not_of('\n');
        lesson.text = first == std::string::npos ? "" : text.substr(first, last - first + 1) + "\n";
        return true;
    }

    bool ReadSections()
    {
        // Every #change edits this same text in turn, so a later one has to match the lines as the
        // earlier ones left them.
        lesson.startingText = shipped;
        for (; next < lines.size(); next++) {
            const std::string t = Trimmed(lines[next]);
            if (t.empty()) {
                continue;
            }
            if (!IsSectionStart(t)) {
                return Fail(static_cast<int>(next) + 1,
                            "only #change and #solution sections may follow them");
            }
            // On success ReadSection leaves `next` on the section's end line, and the loop's own
            // step moves past it.
            if (!ReadSection()) {
                return false;
            }
        }
        return true;
    }

    // One section, from its first line (at `next`) to its end line.
    bool ReadSection()
    {
        const int line = static_cast<int>(next) + 1;
        std::istringstream words(Trimmed(lines[next]));
        std::string marker;
        std::string block;
        std::string extra;
        words >> marker >> block >> extra;
        const bool isChange = marker == "#change";
        if (!isChange && marker != "#solution") {
            return Fail(line, "unknown section \"" + marker + "\"");
        }
        if (block.empty()) {
            return Fail(line, marker + " needs the name of the block it changes");
        }
        if (!extra.empty()) {
            return Fail(line, marker + " names one block; \"" + extra + "\" is one word too many");
        }
        // The first #solution copies the starting text as it stands. That is why a #change after
        // it is refused below: the copy would not contain it.
        if (!isChange && !solutionStarted) {
            solutionStarted = true;
            lesson.secondSolution = lesson.startingText;
        }
        if (isChange && solutionStarted) {
            return Fail(line, "every #change comes before the first #solution");
        }
        const std::string endMarker = isChange ? "#endchange" : "#endsolution";
        // Both parts collect the lines untrimmed, indentation included; only the search for
        // markers uses the trimmed line.
        std::string from;
        std::string to;
        bool intoSeen = false;
        for (next++; next < lines.size(); next++) {
            const std::string t = Trimmed(lines[next]);
            // Problems found from here on, by Apply too, carry the number of the section's first
            // line, not of its end line.
            if (t == endMarker) {
                if (!intoSeen) {
                    return Fail(line, marker + " without #into");
                }
                return isChange ? Apply(line, lesson.startingText, block, from, to,
                                        "the shipped shader file")
                                : Apply(line, lesson.secondSolution, block, from, to,
                                        "the lesson's starting text");
            }
            if (t == "#into" && !intoSeen) {
                intoSeen = true;
                continue;
            }
            // Catches a forgotten end line at the next marker instead of swallowing the following
            // section. Shader directives such as "#define" are not markers and pass through as
            // ordinary lines.
            if (IsSectionStart(t) || t == "#into" || t == "#endchange" || t == "#endsolution") {
                return Fail(static_cast<int>(next) + 1, "\"" + t + "\" inside the " + marker +
                                                            " of line " + std::to_string(line) +
                                                            ", which ends with " + endMarker);
            }
            (intoSeen ? to : from) += lines[next] + "\n";
        }
        return Fail(line, marker + " without " + endMarker);
    }

    bool Apply(int line, std::string& text, const std::string& block, const std::string& from,
               const std::string& to, const std::string& where)
    {
        // `text` is the lesson's own string, so a successful edit is there for the next section to
        // build on.
        switch (ReplaceLinesInBlock(text, block, from, to)) {
            case BlockEdit::done:
                return true;
            case BlockEdit::noSuchBlock:
                return Fail(line, "no block \"" + block + "\" in " + where);
            case BlockEdit::linesNotFound:
                return Fail(line, "the lines before #into are not in block \"" + block + "\" of " +
                                      where + " (they must match whole lines exactly)");
            case BlockEdit::linesFoundTwice:
                return Fail(line, "the lines before #into occur more than once in block \"" +
                                      block + "\" of " + where + ": take more lines");
        }
        return false;
    }

    bool CheckComplete()
    {
        if (lesson.title.empty()) {
            return Fail(1, "the header has no title");
        }
        if (checkLine == 0) {
            return Fail(1, "the header has no check");
        }
        // Compares the texts instead of counting sections, so changes that leave the shipped text
        // as it was count as none.
        if (lesson.startingText == shipped) {
            return Fail(static_cast<int>(lines.size()),
                        "no #change: the starting text would be the shipped file");
        }
        if (!solutionStarted) {
            return Fail(static_cast<int>(lines.size()),
                        "no #solution: the second solution is missing");
        }
        return true;
    }

    std::vector<std::string> lines;
    // The text that the #change sections start from, and the one CheckComplete compares the result
    // with.
    const std::string& shipped;
    Lesson& lesson;
    LessonProblem& problem;
    // Index of the next unread line, counted from 0; messages add 1. It only moves forward.
    std::size_t next = 0;
    // Line of the check key, counted from 1, so 0 means that none was seen yet.
    int checkLine = 0;
    // Once true, no further #change is accepted.
    bool solutionStarted = false;
};

}  // namespace

std::string LessonProblemLine(const LessonProblem& problem)
{
    return problem.path + ":" + std::to_string(problem.line) + ": " + problem.message + "\n";
}

// After a failure `lesson` may be partly filled, so it should be used only when this returns true.
// The fields are added to, not cleared, so pass a fresh Lesson.
bool ReadLesson(const std::string& fileText, const std::string& path,
                const std::string& shippedText, Lesson& lesson, LessonProblem& problem)
{
    return LessonReader(fileText, path, shippedText, lesson, problem).Read();
}

void ApplyLessonSettings(const Lesson& lesson)
{
    // Starting from the reset table keeps values set earlier from leaking into the lesson. The
    // settings follow in file order, so when a name is set twice the later value stands.
    ResetParameters();
    for (const LessonSetting& setting : lesson.settings) {
        std::string reason;
        SetParameter(setting.name, setting.value, reason);  // accepted when the file was read
    }
}
