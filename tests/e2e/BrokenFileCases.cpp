// How each broken file is made, and what the demo must print and show.
#include "tests/e2e/BrokenFileCases.h"

#include <gtest/gtest.h>

// Builds the table of damaged shader files for the end-to-end tests, each with the outcome the
// demo must show. Most cases take the real file as a list of lines, make one change and pass it to
// AsGood or WithProgramsFailing, which join the bytes and fill in the expectations; NoBlocks does
// this for files without a usable block. A case then overrides just the fields where its outcome
// differs, such as the loader's message or the registry of blocks read before loading stopped.
// List positions count from 0 and reported lines from 1, hence the + 1 in the reports.
const char* const kFileName = "Vantrel.glsl";

// The loader's line that follows each of its failure messages.
std::string LocationLine(std::size_t lineNumber)
{
    return "     Error on line " + std::to_string(lineNumber) + " of " + kFileName + ".\n";
}

// Holds just the messages that LoadShaderSource itself reports. Failures found in AllocateShdrInfo
// have another prefix and are put together in their own cases.
std::string LoaderReport(const std::string& message, std::size_t lineNumber)
{
    return "GlShaderMgr::LoadShaderSource: " + message + "\n" + LocationLine(lineNumber);
}

void PrintTo(const BrokenFileCase& c, std::ostream* os)
{
    *os << c.label;
}

namespace {

// A file that must behave exactly like the real one.
GeneratedFile AsGood(const Lines& lines)
{
    GeneratedFile file;
    file.bytes = JoinLines(lines);
    // The expected blocks are worked out from the lines and not by running the loader, so the two
    // can be compared.
    file.expected.registry = BlocksOf(lines);
    return file;
}

// The flags tell which programs still build, not which fail: (true, false) means that Gouraud
// builds and Phong doesn't. One failed program is enough for the set-up error, but the lit picture
// depends on Gouraud alone.
GeneratedFile WithProgramsFailing(const Lines& lines, bool gouraud, bool phong)
{
    GeneratedFile file = AsGood(lines);
    file.expected.gouraud = gouraud;
    file.expected.phong = phong;
    file.expected.setUpError = SetUpError::ProgramZero;
    file.expected.litPicture = gouraud;
    return file;
}

// With no blocks, neither program can be built and nothing lit is shown. The expected registry is
// left as it starts.
GeneratedFile NoBlocks(const std::string& bytes, const std::string& loaderErr)
{
    GeneratedFile file;
    file.bytes = bytes;
    file.expected.loaderErr = loaderErr;
    file.expected.gouraud = false;
    file.expected.phong = false;
    file.expected.setUpError = SetUpError::ProgramZero;
    file.expected.litPicture = false;
    return file;
}

GeneratedFile MissingBlock(const std::string& name, bool gouraud, bool phong)
{
    Lines lines = RealLines();
    // EndOf gives the position of the block's #endglsl line, and erase leaves out its end
    // position, so the + 1 takes that line away too. Left behind, it would be a stray end line and
    // a different failure.
    lines.erase(lines.begin() + static_cast<long>(BeginOf(lines, name)),
                lines.begin() + static_cast<long>(EndOf(lines, name)) + 1);
    return WithProgramsFailing(lines, gouraud, phong);
}

// A pseudo-random byte string with no '#', so that no line can be a begin
// or an end line; fixed seed, so every run tries the same bytes.
std::string Garbage(std::size_t size)
{
    std::string bytes;
    unsigned int state = 12345u;
    while (bytes.size() < size) {
        // A linear congruential generator. The unsigned arithmetic wraps modulo 2^32, which is
        // well defined, so each platform with a 32-bit int gets the same sequence.
        state = state * 1103515245u + 12345u;
        // Takes bits 16 to 23, since the low bits of such a generator repeat after a short while.
        const char byte = static_cast<char>((state >> 16) & 0xFF);
        // A '#' is dropped and another byte drawn, so the result still has the full size. Line
        // feeds and zero bytes are let through, so the number of lines has to be counted
        // afterwards.
        if (byte != '#') {
            bytes += byte;
        }
    }
    return bytes;
}

// Lines the loader counts in `bytes`: a last line without line feed counts.
std::size_t LineCount(const std::string& bytes)
{
    std::size_t count = 0;
    for (char c : bytes) {
        count += c == '\n' ? 1 : 0;
    }
    // "a\nb" has one line feed and an unfinished last line, so it counts 2; "a\n" counts 1 and an
    // empty file 0.
    return count + (!bytes.empty() && bytes.back() != '\n' ? 1 : 0);
}

}  // namespace

// Damages one shader and leaves the block structure whole, so the loader has nothing to report and
// the failure comes from compiling.
GeneratedFile SyntaxErrorIn(const std::string& name, bool gouraud, bool phong)
{
    Lines lines = RealLines();
    const std::size_t version = LineInBlock(lines, name, "#version");
    // Goes after #version, because GLSL allows nothing but comments and white space before that
    // line.
    lines.insert(lines.begin() + static_cast<long>(version) + 1, "float broken = ;");
    return WithProgramsFailing(lines, gouraud, phong);
}

std::vector<BrokenFileCase> Cases()
{
    return {
        {"FileMissing",
         [] {
             GeneratedFile file =
                 NoBlocks("", std::string("GlShaderMgr::LoadShaderSource: Failed to "
                                          "open shader source file ") +
                                  kFileName + ".\n");
             // Tells a missing file from an empty one, as both have no bytes. The message names
             // the file but has no location line after it, because no line was read.
             file.exists = false;
             return file;
         }},
        {"Empty",
         [] { return NoBlocks("", LoaderReport("File contained no #beginglsl line!", 1)); }},
        {"BinaryGarbage",
         [] {
             // The same bytes go into the file and into LineCount, as the expected line number
             // depends on how many line feeds came up.
             const std::string bytes = Garbage(8192);
             return NoBlocks(
                 bytes, LoaderReport("File contained no #beginglsl line!", LineCount(bytes) + 1));
         }},
        {"OnlyTheLinesOutsideBlocks",
         [] {
             const Lines real = RealLines();
             Lines prose;
             bool inside = false;
             for (const std::string& line : real) {
                 // Begin and end lines switch the flag and are themselves left out, so the result
                 // has no markers at all, just the text between blocks.
                 if (StartsWith(line, "#beginglsl") || StartsWith(line, "#endglsl")) {
                     inside = StartsWith(line, "#beginglsl");
                 } else if (!inside) {
                     prose.push_back(line);
                 }
             }
             return NoBlocks(JoinLines(prose),
                             LoaderReport("File contained no #beginglsl line!", prose.size() + 1));
         }},
        {"NulBytesOutsideBlocks",
         [] {
             Lines lines = RealLines();
             // The length is given because the constructor would otherwise stop at the first zero
             // byte: 3 + 1 + 5 + 2 + 4 = 15.
             lines.insert(lines.begin(), std::string("nul\0bytes\0\0here", 15));
             return AsGood(lines);
         }},
        {"NulByteInsideTypedBlock",
         [] {
             Lines lines = RealLines();
             const std::size_t version = LineInBlock(lines, "vertexShader_PhongPhong", "#version");
             // Again with its length, 9 + 1 + 7 = 17, so that the zero byte and the text after it
             // reach the file. The line is inside a shader of the Phong program, so that program
             // alone is expected to fail.
             lines.insert(lines.begin() + static_cast<long>(version) + 1,
                          std::string("float nul\0 = 1.0;", 17));
             return WithProgramsFailing(lines, true, false);
         }},
        {"LineOfSeveralMegabytesOutsideBlocks",
         [] {
             Lines lines = RealLines();
             // 6 << 20 is 6,291,456 characters in a single line, which must be skipped without
             // changing any block.
             lines.insert(lines.begin() + 1, std::string(6 << 20, 'x'));
             return AsGood(lines);
         }},
        {"LineOfSeveralMegabytesInsideBlock",
         [] {
             Lines lines = RealLines();
             const std::size_t begin = BeginOf(lines, "applyTextureMap");
             // 3,145,728 characters behind a comment sign: the line must be stored whole in the
             // block, yet it means nothing to the GLSL compiler.
             lines.insert(lines.begin() + static_cast<long>(begin) + 1,
                          "// " + std::string(3 << 20, 'y'));
             return AsGood(lines);
         }},
        {"CrLfLineEnds",
         [] {
             // The expected registry is made before the line ends are changed, so the loaded
             // blocks must hold no carriage returns.
             GeneratedFile file = AsGood(RealLines());
             std::string crlf;
             for (char c : file.bytes) {
                 crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
             }
             file.bytes = crlf;
             return file;
         }},
        {"BlocksInAnotherOrder",
         [] {
             const Lines real = RealLines();
             Lines lines = {"Blocks in reverse order."};
             const char* const names[] = {"applyTextureMap",
                                          "calcPhongLighting",
                                          "fragmentShader_PhongPhong",
                                          "vertexShader_PhongPhong",
                                          "fragmentShader_PhongGouraud",
                                          "vertexShader_PhongGouraud"};
             for (const char* name : names) {
                 // Copies each block with both its marker lines; the + 1 takes in the end line.
                 // The text between the real blocks is left behind, apart from the one line put in
                 // at the top.
                 lines.insert(lines.end(), real.begin() + static_cast<long>(BeginOf(real, name)),
                              real.begin() + static_cast<long>(EndOf(real, name)) + 1);
             }
             return AsGood(lines);
         }},
        {"TypeWordsInCapitals",
         [] {
             Lines lines = RealLines();
             for (std::string& line : lines) {
                 for (const char* word : {"vertexshader", "fragmentshader", "codeblock"}) {
                     // The space at the end makes the whole word match, and the marker is in small
                     // letters, so a line already changed can't match again.
                     const std::string marker = std::string("#beginglsl ") + word + " ";
                     if (StartsWith(line, marker)) {
                         std::string upper = word;
                         for (char& c : upper) {
                             // Moves a letter from small to capital by its distance from 'a'. This
                             // works because the three words hold nothing but the letters a to z.
                             c = static_cast<char>(c - 'a' + 'A');
                         }
                         // Starting one character early keeps the space before the name. For
                         // "#beginglsl codeblock applyTextureMap" the marker has 21 characters, so
                         // position 20 is that space.
                         line = "#beginglsl " + upper + line.substr(marker.size() - 1);
                     }
                 }
             }
             GeneratedFile file = AsGood(lines);
             // Compared with the blocks of the unchanged file, because the capitals must make no
             // difference to what is stored.
             file.expected.registry = BlocksOf(RealLines());
             return file;
         }},
        {"UnexpectedBeginInsideBlock",
         [] {
             Lines lines = RealLines();
             const std::size_t end = EndOf(lines, "vertexShader_PhongPhong");
             lines.erase(lines.begin() + static_cast<long>(end));
             // Looked up after the erase, because removing the end line moved the following lines
             // up by one.
             const std::size_t next = BeginOf(lines, "fragmentShader_PhongPhong");
             // Loading stops here, so the blocks further on, which both programs need, are never
             // read.
             GeneratedFile file = WithProgramsFailing(lines, false, false);
             file.expected.loaderErr =
                 LoaderReport("Unexpected #beginglsl while reading source code.", next + 1);
             // The unfinished block holds every line up to the next begin line.
             file.expected.registry = BlocksBefore(lines, next);
             return file;
         }},
        {"UnexpectedEndOutsideBlock",
         [] {
             Lines lines = RealLines();
             const std::size_t at = BeginOf(lines, "applyTextureMap");
             // The stray line takes position at and pushes the block down, so at + 1 is its own
             // line number. Since applyTextureMap is never loaded, neither program builds.
             lines.insert(lines.begin() + static_cast<long>(at), "#endglsl");
             GeneratedFile file = WithProgramsFailing(lines, false, false);
             file.expected.loaderErr = LoaderReport("Unexpected #endglsl encountered.", at + 1);
             file.expected.registry = BlocksBefore(lines, at);
             return file;
         }},
        {"EndOfFileInsideBlock",
         [] {
             Lines lines = RealLines();
             // With its end line gone, the block runs to the end of the file. It is still kept, so
             // the loader reports an error although both programs build and the rest goes as with
             // the real file.
             lines.erase(lines.begin() + static_cast<long>(EndOf(lines, "applyTextureMap")));
             GeneratedFile file = AsGood(lines);
             // The size is taken after the erase, so this is one past the last line of the
             // shortened file.
             file.expected.loaderErr =
                 LoaderReport("Unexpected EOF encountered, missing #endglsl.", lines.size() + 1);
             return file;
         }},
        {"InvalidTypeWord",
         [] {
             Lines lines = RealLines();
             const std::size_t at = BeginOf(lines, "applyTextureMap");
             // One letter too many for a valid type. The message shows the word in small letters
             // because the loader lowers it before comparing.
             lines[at] = "#beginglsl CodeBlocks applyTextureMap";
             GeneratedFile file = WithProgramsFailing(lines, false, false);
             file.expected.loaderErr =
                 "GlShaderMgr::AllocateShdrInfo: Invalid shader type name `codeblocks'.\n" +
                 LocationLine(at + 1);
             file.expected.registry = BlocksBefore(lines, at);
             return file;
         }},
        {"MissingTypeWord",
         [] {
             Lines lines = RealLines();
             const std::size_t at = BeginOf(lines, "vertexShader_PhongGouraud");
             lines[at] = "#beginglsl";
             GeneratedFile file = WithProgramsFailing(lines, false, false);
             file.expected.loaderErr =
                 "GlShaderMgr::AllocateShdrInfo: Invalid shader type name `'.\n" +
                 LocationLine(at + 1);
             // The damaged line begins the first block, so nothing has been stored when loading
             // stops.
             file.expected.registry = {};
             return file;
         }},
        {"DuplicatedName",
         [] {
             Lines lines = RealLines();
             // A copy, because inserting a vector's own elements into itself by iterator isn't
             // allowed.
             const Lines real = lines;
             // The old size is the position of the first line added, which is the repeated begin
             // line that the message points to.
             const std::size_t at = lines.size();
             lines.insert(lines.end(),
                          real.begin() + static_cast<long>(BeginOf(real, "applyTextureMap")),
                          real.begin() + static_cast<long>(EndOf(real, "applyTextureMap")) + 1);
             // Expectations come from the unchanged file and just the bytes from the longer one:
             // the first block of that name stays in use and both programs build.
             GeneratedFile file = AsGood(real);
             file.bytes = JoinLines(lines);
             file.expected.loaderErr =
                 "GlShaderMgr::AllocateShdrInfo: Duplicated shader code block name "
                 "`applyTextureMap'.\n" +
                 LocationLine(at + 1);
             return file;
         }},
        {"CodeBlockGivenAShaderType",
         [] {
             Lines lines = RealLines();
             // The loader accepts the line, as the type is a valid one and the name is new. The
             // trouble comes later, when both programs need this block as shared code.
             lines[BeginOf(lines, "calcPhongLighting")] =
                 "#beginglsl fragmentshader calcPhongLighting";
             return WithProgramsFailing(lines, false, false);
         }},
        {"MissingBlock_vertexShader_PhongGouraud",
         [] { return MissingBlock("vertexShader_PhongGouraud", false, true); }},
        {"MissingBlock_fragmentShader_PhongGouraud",
         [] { return MissingBlock("fragmentShader_PhongGouraud", false, true); }},
        {"MissingBlock_vertexShader_PhongPhong",
         [] { return MissingBlock("vertexShader_PhongPhong", true, false); }},
        {"MissingBlock_fragmentShader_PhongPhong",
         [] { return MissingBlock("fragmentShader_PhongPhong", true, false); }},
        {"MissingBlock_calcPhongLighting",
         [] { return MissingBlock("calcPhongLighting", false, false); }},
        {"MissingBlock_applyTextureMap",
         [] { return MissingBlock("applyTextureMap", false, false); }},
        {"SyntaxError_vertexShader_PhongGouraud",
         [] { return SyntaxErrorIn("vertexShader_PhongGouraud", false, true); }},
        {"SyntaxError_fragmentShader_PhongGouraud",
         [] { return SyntaxErrorIn("fragmentShader_PhongGouraud", false, true); }},
        {"SyntaxError_vertexShader_PhongPhong",
         [] { return SyntaxErrorIn("vertexShader_PhongPhong", true, false); }},
        {"SyntaxError_fragmentShader_PhongPhong",
         [] { return SyntaxErrorIn("fragmentShader_PhongPhong", true, false); }},
        {"VertexFragmentInterfaceMismatch",
         [] {
             Lines lines = RealLines();
             // The fragment shader takes as vec4 what the vertex shader gives as vec3.
             ReplaceInBlock(lines, "fragmentShader_PhongGouraud", "in vec3 gouraudColor",
                            "in vec4 gouraudColor");
             // With the input now a vec4, the old constructor would have too many components and
             // fail to compile. Taking .rgb keeps each shader valid by itself, so the mismatch is
             // met when they are linked.
             ReplaceInBlock(lines, "fragmentShader_PhongGouraud", "vec4(gouraudColor,",
                            "vec4(gouraudColor.rgb,");
             return WithProgramsFailing(lines, false, true);
         }},
        {"UniformBlockMissingLightMember",
         [] {
             Lines lines = RealLines();
             // The semicolon in the search text aims at the member's declaration and not at its
             // use.
             lines.erase(lines.begin() + static_cast<long>(LineInBlock(lines, "calcPhongLighting",
                                                                       "QuadraticAttenuation;")));
             // The use has to go along with the declaration, or the shader wouldn't compile. As it
             // is, both programs build and the failure comes when the member's offset is asked
             // for.
             ReplaceInBlock(lines, "calcPhongLighting", "Lights[i].QuadraticAttenuation", "0.0");
             GeneratedFile file = AsGood(lines);
             file.expected.setUpError = SetUpError::OffsetQuery;
             file.expected.layoutMessage = true;
             return file;
         }},
        {"UniformBlockRenamedGlobalMember",
         [] {
             Lines lines = RealLines();
             // Declaration and uses change together, so the shaders still compile. Only the offset
             // query, which asks for the old name, fails, and unlike the missing light member this
             // one costs the lit picture.
             ReplaceInBlock(lines, "calcPhongLighting", "UseHalfwayVector", "UseHalfway");
             GeneratedFile file = AsGood(lines);
             file.expected.setUpError = SetUpError::OffsetQuery;
             file.expected.litPicture = false;
             return file;
         }},
        {"LightArrayOfFourElements",
         [] {
             Lines lines = RealLines();
             ReplaceInBlock(lines, "calcPhongLighting", "Lights[phMaxNumLights]", "Lights[4]");
             GeneratedFile file = AsGood(lines);
             // A shorter array changes the block's layout but no member's name, so both programs
             // build and the set-up goes through, with the layout message as the one difference.
             file.expected.layoutMessage = true;
             return file;
         }},
    };
}
