// Steps of BuildLightingPrograms that a rebuild of the lighting programs
// repeats, with the same GL work and the same messages.
#pragma once

// Compile and link of each program from the code-block registry.
unsigned int BuildGouraudLightingProgram();
unsigned int BuildPhongLightingProgram();

// Gives PhongPrograms.uniformBuffer storage for the layout in
// PhongPrograms (setting lightArrayOffset) and binds both block ranges.
void GiveUniformBufferStorage();

// "Vantrel: Likely error in layout with shaders." on standard error.
void PrintLayoutMessage();

// The member names in the order of globalOffsets and lightOffsets.
const char* const* GlobalMemberNames();
const char* const* LightMemberNames();
