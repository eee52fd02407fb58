// Plain records of the global lighting settings, of one light and of one
// material, and their uploads: settings and lights into the uniform buffer
// at the offsets learned by BuildLightingPrograms, materials into the
// constant generic vertex attributes 3 to 8.
#pragma once

#include "math/LinearR4.h"
#include "lighting/PhongPrograms.h"

struct PhGlobalData {
    Vec3d GlobalAmbientColor{0.0, 0.0, 0.0};
    int NumLights = 0;
    bool LocalViewer = false;
    bool EnableEmissive = true;
    bool EnableDiffuse = true;
    bool EnableAmbient = true;
    bool EnableSpecular = true;
    bool UseHalfwayVector = false;

    void Upload() const;
};

struct PhLightData {
    bool IsEnabled = false;
    bool IsAttenuated = false;
    bool IsSpotLight = false;
    bool IsDirectional = false;
    Vec3d Position{0.0, 0.0, 0.0};  // eye coordinates
    Vec3d AmbientColor{0.0, 0.0, 0.0};
    Vec3d DiffuseColor{0.0, 0.0, 0.0};
    Vec3d SpecularColor{0.0, 0.0, 0.0};
    Vec3d SpotDirection{0.0, 0.0, -1.0};  // eye coordinates
    float SpotCosCutoff = 0.0f;
    float SpotExponent = 0.0f;
    float ConstantAttenuation = 1.0f;
    float LinearAttenuation = 0.0f;
    float QuadraticAttenuation = 0.0f;

    // Writes the record to element `lightNumber` (0 to 7) of "Lights".
    void Upload(int lightNumber) const;
    // Position := viewMatrix applied to the world point; clears IsDirectional.
    void SetPositionFromWorld(const Mat4d& viewMatrix, const Vec3d& worldPos);
};

struct PhMaterialData {
    Vec3d EmissiveColor{0.0, 0.0, 0.0};
    Vec3d AmbientColor{0.0, 0.0, 0.0};
    Vec3d DiffuseColor{0.0, 0.0, 0.0};
    Vec3d SpecularColor{0.0, 0.0, 0.0};
    float SpecularExponent = 0.0f;
    bool UseFresnel = false;

    void Upload() const;
};
