// The start-up text and the reference pair built from it once.
#include "app/views/ReferencePrograms.h"

#include <fstream>
#include <sstream>

#include "lighting/ShaderFileName.h"

namespace {

struct Reference {
    std::string startupText;
    ReferenceState state = ReferenceState::kNotNeeded;
    LessonProgramPair pair;
    std::string failure;
};
Reference reference;

}  // namespace

void RememberStartupShaderText()
{
    // Binary mode keeps the file's bytes as they are, with no line-end translation.
    std::ifstream file(kShaderFileName, std::ios::binary);
    std::ostringstream text;
    if (file) {
        text << file.rdbuf();
    }
    SetStartupShaderText(text.str());
}

void SetStartupShaderText(const std::string& text)
{
    // The old programs must be deleted before the next line overwrites the pair, which holds their
    // only names here.
    DeleteLessonPrograms(reference.pair);
    reference = Reference();
    reference.startupText = text;
}

const LessonProgramPair* EnsureReferencePrograms()
{
    // kNotNeeded also means "not tried yet". A failed build leaves kFailed, so later calls return
    // nullptr without compiling again until SetStartupShaderText resets the state.
    if (reference.state == ReferenceState::kNotNeeded) {
        const bool built =
            BuildLessonPrograms(reference.startupText, reference.pair, reference.failure);
        reference.state = built ? ReferenceState::kBuilt : ReferenceState::kFailed;
    }
    // The pointer leads into the module's own record; SetStartupShaderText replaces what it points
    // to, so fetch it again after that call.
    return reference.state == ReferenceState::kBuilt ? &reference.pair : nullptr;
}

ReferenceState ReferenceProgramsState()
{
    return reference.state;
}

const char* ReferenceStateName(ReferenceState state)
{
    switch (state) {
        case ReferenceState::kBuilt:
            return "built";
        case ReferenceState::kFailed:
            return "failed";
        case ReferenceState::kNotNeeded:
            break;
    }
    return "not needed";
}

const std::string& ReferenceFailure()
{
    return reference.failure;
}
