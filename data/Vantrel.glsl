Vantrel.glsl: the GLSL code of Glintara's two lighting programs.

Lines outside the #beginglsl ... #endglsl blocks, like these, are ignored by
the loader. Each block has a type (vertexshader, fragmentshader or
codeblock) and a name; a shader is compiled from a list of blocks, the
typed block first:

  Gouraud (per-vertex lighting):
    vertex:   vertexShader_PhongGouraud + calcPhongLighting
    fragment: fragmentShader_PhongGouraud + applyTextureMap
  Phong (per-fragment lighting):
    vertex:   vertexShader_PhongPhong
    fragment: fragmentShader_PhongPhong + calcPhongLighting + applyTextureMap

Both programs light with the same model, written once in calcPhongLighting.
Everything is computed in eye coordinates (the camera at the origin looking
down -z); products of two colours are taken component by component.

  colour = Em                                          emissive
         + Am * GlobalAmbientColor                     global ambient
         + sum over the lights i < min(NumLights, 8) that are enabled of
             att * spot * ( Am * Ai                    light's ambient
                          + Dm * Di * max(n.l, 0)      diffuse
                          + F * Si * base^e )          specular, if n.l > 0

Each term can be switched off by its Enable flag in block phGlobal.

Vertex attributes, the same locations for every mesh and both programs:
  0 position, 1 normal, 2 texture coordinates (model coordinates),
  3 emissive Em, 4 ambient Am, 5 diffuse Dm, 6 specular Sm colour,
  7 specular exponent e, 8 Schlick-Fresnel switch (on when 1.0).
The material attributes 3 to 8 are not arrays: the application sets them
once per draw as constant attributes.


=============================================================================
Gouraud program, vertex shader: lights each vertex; the rasterizer then
blends the vertex colours across the triangle.
=============================================================================

#beginglsl vertexshader vertexShader_PhongGouraud
#version 330 core

layout(location = 0) in vec3 vertPosition;   // model coordinates
layout(location = 1) in vec3 vertNormal;     // model coordinates
layout(location = 2) in vec2 vertTexCoords;
layout(location = 3) in vec3 matEmissive;
layout(location = 4) in vec3 matAmbient;
layout(location = 5) in vec3 matDiffuse;
layout(location = 6) in vec3 matSpecular;
layout(location = 7) in float matSpecularExponent;
layout(location = 8) in float matUseFresnel;  // 1.0 = on

uniform mat4 projectionMatrix;  // eye to clip coordinates
uniform mat4 modelviewMatrix;   // model to eye coordinates

out vec3 gouraudColor;  // not clamped here: the framebuffer clamps
out vec2 texCoords;

// Defined in block calcPhongLighting.
vec3 calcPhongLighting(vec3 eyePosition, vec3 eyeNormal, vec3 emissive, vec3 ambient,
                       vec3 diffuse, vec3 specular, float specularExponent, bool useFresnel);

void main()
{
    vec4 eyePosition = modelviewMatrix * vec4(vertPosition, 1.0);
    gl_Position = projectionMatrix * eyePosition;

    // Normals transform by the inverse transpose of M, the model-view
    // matrix's upper 3x3: no normal matrix is sent, and M may scale
    // unevenly. The inverse transpose is M's cofactor matrix over det M;
    // the normal is normalised anyway, so only the sign of det M counts.
    mat3 m = mat3(modelviewMatrix);
    mat3 cofactors = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    float detSign = sign(dot(m[0], cofactors[0]));
    vec3 eyeNormal = detSign * normalize(cofactors * vertNormal);

    gouraudColor = calcPhongLighting(eyePosition.xyz, eyeNormal, matEmissive, matAmbient,
                                     matDiffuse, matSpecular, matSpecularExponent,
                                     matUseFresnel == 1.0);
    texCoords = vertTexCoords;
}
#endglsl


=============================================================================
Gouraud program, fragment shader: takes the blended vertex colour.
=============================================================================

#beginglsl fragmentshader fragmentShader_PhongGouraud
#version 330 core

in vec3 gouraudColor;
in vec2 texCoords;

out vec4 fragColor;

// Defined in block applyTextureMap.
vec4 applyTextureMap(vec4 color, vec2 coords);

void main()
{
    fragColor = applyTextureMap(vec4(gouraudColor, 1.0), texCoords);
}
#endglsl


=============================================================================
Phong program, vertex shader: only transforms. Position, normal and
material go on to the fragment shader, which lights every pixel.
=============================================================================

#beginglsl vertexshader vertexShader_PhongPhong
#version 330 core

layout(location = 0) in vec3 vertPosition;   // model coordinates
layout(location = 1) in vec3 vertNormal;     // model coordinates
layout(location = 2) in vec2 vertTexCoords;
layout(location = 3) in vec3 matEmissive;
layout(location = 4) in vec3 matAmbient;
layout(location = 5) in vec3 matDiffuse;
layout(location = 6) in vec3 matSpecular;
layout(location = 7) in float matSpecularExponent;
layout(location = 8) in float matUseFresnel;  // 1.0 = on

uniform mat4 projectionMatrix;  // eye to clip coordinates
uniform mat4 modelviewMatrix;   // model to eye coordinates

out vec3 eyePosition;
out vec3 eyeNormal;
out vec2 texCoords;
// The material is the same for a whole draw (constant attributes): flat,
// so that the rasteriser passes it on instead of blending it per pixel.
flat out vec3 emissive;
flat out vec3 ambient;
flat out vec3 diffuse;
flat out vec3 specular;
flat out float specularExponent;
flat out float useFresnel;  // a switch, not a quantity: never blended

void main()
{
    vec4 eyePosition4 = modelviewMatrix * vec4(vertPosition, 1.0);
    gl_Position = projectionMatrix * eyePosition4;
    eyePosition = eyePosition4.xyz;

    // Inverse transpose by cofactors, as in the Gouraud program.
    mat3 m = mat3(modelviewMatrix);
    mat3 cofactors = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    float detSign = sign(dot(m[0], cofactors[0]));
    eyeNormal = detSign * normalize(cofactors * vertNormal);

    texCoords = vertTexCoords;
    emissive = matEmissive;
    ambient = matAmbient;
    diffuse = matDiffuse;
    specular = matSpecular;
    specularExponent = matSpecularExponent;
    useFresnel = matUseFresnel;
}
#endglsl


=============================================================================
Phong program, fragment shader: lights each pixel.
=============================================================================

#beginglsl fragmentshader fragmentShader_PhongPhong
#version 330 core

in vec3 eyePosition;
in vec3 eyeNormal;
in vec2 texCoords;
flat in vec3 emissive;
flat in vec3 ambient;
flat in vec3 diffuse;
flat in vec3 specular;
flat in float specularExponent;
flat in float useFresnel;

out vec4 fragColor;

// Defined in blocks calcPhongLighting and applyTextureMap.
vec3 calcPhongLighting(vec3 eyePosition, vec3 eyeNormal, vec3 emissive, vec3 ambient,
                       vec3 diffuse, vec3 specular, float specularExponent, bool useFresnel);
vec4 applyTextureMap(vec4 color, vec2 coords);

void main()
{
    // Blending unit normals shortens them: normalise again.
    vec3 color = calcPhongLighting(eyePosition, normalize(eyeNormal), emissive, ambient,
                                   diffuse, specular, specularExponent, useFresnel == 1.0);
    fragColor = applyTextureMap(vec4(color, 1.0), texCoords);
}
#endglsl


=============================================================================
The lighting model, shared by both programs (in the Gouraud vertex shader
and in the Phong fragment shader). The two uniform blocks are declared only
here, so both programs lay them out the same way; the application asks GL
for every member's offset, and std140 keeps that layout the same on every
driver.
=============================================================================

#beginglsl codeblock calcPhongLighting

const int phMaxNumLights = 8;

// Settings for the whole scene.
layout(std140) uniform phGlobal {
    vec3 GlobalAmbientColor;
    int NumLights;          // lights 0 to NumLights-1 count (at most 8)
    bool LocalViewer;       // viewer at the eye, not infinitely far on +z
    bool EnableEmissive;
    bool EnableDiffuse;
    bool EnableAmbient;
    bool EnableSpecular;
    bool UseHalfwayVector;  // Blinn-Phong n.h instead of Phong r.v
};

// One light; positions and directions are in eye coordinates.
struct phLight {
    bool IsEnabled;
    bool IsAttenuated;      // dimmer with distance
    bool IsSpotLight;       // a cone around SpotDirection
    bool IsDirectional;     // infinitely far: Position is a direction
    vec3 Position;
    vec3 AmbientColor;
    vec3 DiffuseColor;
    vec3 SpecularColor;
    vec3 SpotDirection;
    float SpotCosCutoff;    // cosine of the cone's half angle
    float SpotExponent;     // how fast the light fades towards the rim
    float ConstantAttenuation;
    float LinearAttenuation;
    float QuadraticAttenuation;
};

layout(std140) uniform phLightArray {
    phLight Lights[phMaxNumLights];
};

// base^exponent for a base that is a cosine (or one minus a cosine), so in
// [0, 1]. GLSL's pow is undefined for a negative base and for a zero base
// with a zero or negative exponent, and drivers do give NaN there; here the
// base is clamped, a negative exponent counts as 0, and 0^0 is 1.
float powOfCosine(float base, float exponent)
{
    base = clamp(base, 0.0, 1.0);
    exponent = max(exponent, 0.0);
    if (exponent == 0.0) {
        return 1.0;
    }
    if (base == 0.0) {
        return 0.0;
    }
    return pow(base, exponent);
}

// The unit vector along v, or the zero vector for a zero v (normalize
// would give NaN).
vec3 safeNormalize(vec3 v)
{
    float len = length(v);
    return len > 0.0 ? v / len : vec3(0.0);
}

// eyeNormal must be of unit length.
vec3 calcPhongLighting(vec3 eyePosition, vec3 eyeNormal, vec3 emissive, vec3 ambient,
                       vec3 diffuse, vec3 specular, float specularExponent, bool useFresnel)
{
    vec3 n = eyeNormal;
    // Direction to the viewer: from the surface to the eye, or straight
    // along +z for a viewer infinitely far away (cheaper, less exact).
    vec3 v = LocalViewer ? safeNormalize(-eyePosition) : vec3(0.0, 0.0, 1.0);
    // The same for every light. With it the specular term needs neither
    // the mirrored light direction r nor the halfway vector h themselves:
    // r.v = 2 (n.l)(n.v) - l.v, and n.h = (n.l + n.v) / |l + v|.
    float nDotV = dot(n, v);

    // Emissive: the surface's own glow, independent of any light.
    vec3 color = EnableEmissive ? emissive : vec3(0.0);
    // Global ambient: light that reaches every surface from everywhere.
    if (EnableAmbient) {
        color += ambient * GlobalAmbientColor;
    }

    int numLights = min(NumLights, phMaxNumLights);
    for (int i = 0; i < numLights; i++) {
        if (!Lights[i].IsEnabled) {
            continue;
        }
        bool isDirectional = Lights[i].IsDirectional;

        // l: unit direction from the surface to the light, d its distance
        // (the zero vector when the light is at the surface).
        vec3 toLight = isDirectional ? Lights[i].Position : Lights[i].Position - eyePosition;
        float d = length(toLight);
        vec3 l = d > 0.0 ? toLight * (1.0 / d) : vec3(0.0);

        // Attenuation: 1 / (Kc + Kl d + Kq d^2) at distance d.
        float attenuation = 1.0;
        if (Lights[i].IsAttenuated && !isDirectional) {
            attenuation = 1.0 / (Lights[i].ConstantAttenuation + Lights[i].LinearAttenuation * d +
                                 Lights[i].QuadraticAttenuation * d * d);
        }

        // Spotlight: dark outside the cone; inside, cos^SpotExponent of the
        // angle between the spot axis (of any length) and the direction to
        // the surface.
        float spot = 1.0;
        if (Lights[i].IsSpotLight && !isDirectional) {
            float axisLength = length(Lights[i].SpotDirection);
            float cosToAxis =
                axisLength > 0.0 ? -dot(l, Lights[i].SpotDirection) / axisLength : 0.0;
            spot = cosToAxis >= Lights[i].SpotCosCutoff
                       ? powOfCosine(cosToAxis, Lights[i].SpotExponent)
                       : 0.0;
        }

        vec3 lightColor = vec3(0.0);
        // Ambient of this light: scattered light, no direction.
        if (EnableAmbient) {
            lightColor += ambient * Lights[i].AmbientColor;
        }
        // Diffuse (Lambert): brightest where the surface faces the light.
        float nDotL = dot(n, l);
        if (EnableDiffuse) {
            lightColor += diffuse * Lights[i].DiffuseColor * max(nDotL, 0.0);
        }
        // Specular: the highlight, only on the side the light shines on.
        if (EnableSpecular && nDotL > 0.0) {
            float lDotV = dot(l, v);
            // 1 / |l + v|: h = (l + v) / |l + v| is halfway between light
            // and viewer (the zero vector when they are opposite).
            float halfwayLength = length(l + v);
            float toHalfway = halfwayLength > 0.0 ? 1.0 / halfwayLength : 0.0;
            float base;
            if (UseHalfwayVector) {
                base = max((nDotL + nDotV) * toHalfway, 0.0);  // Blinn-Phong n.h
            } else {
                base = max(2.0 * nDotL * nDotV - lDotV, 0.0);  // Phong r.v
            }
            // Schlick's Fresnel: grazing light reflects more, towards white.
            // l.h = (1 + l.v) / |l + v|, l being of unit length here.
            vec3 fresnel = specular;
            if (useFresnel) {
                float m = 1.0 - max((1.0 + lDotV) * toHalfway, 0.0);
                fresnel = specular + (vec3(1.0) - specular) * (m * m * m * m * m);
            }
            lightColor += fresnel * Lights[i].SpecularColor * powOfCosine(base, specularExponent);
        }

        color += attenuation * spot * lightColor;
    }
    return color;
}
#endglsl


=============================================================================
Texturing hook, the last step of both fragment shaders. The demo draws
untextured: it sets applyTexture to 0 in both programs and binds no texture.
=============================================================================

#beginglsl codeblock applyTextureMap

uniform int applyTexture;      // 0: colour unchanged
uniform sampler2D textureMap;  // texture unit 0

vec4 applyTextureMap(vec4 color, vec2 coords)
{
    if (applyTexture == 0) {
        return color;
    }
    return color * texture(textureMap, coords);  // modulate
}
#endglsl
