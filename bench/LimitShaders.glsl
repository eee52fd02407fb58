LimitShaders.glsl: the programs of the limit benchmark (bench/LimitPrograms.cpp),
in the format of data/Vantrel.glsl, loaded into the same registry after it.

  trivial:            limitVertex_Trivial + limitFragment_Trivial
                      one transform, one constant colour: what the driver
                      needs to draw the frame's triangles at all.
  Gouraud, unlit:     vertexShader_PhongGouraud + calcUnlit
                      fragmentShader_PhongGouraud + applyTextureMap
  Phong, unlit:       vertexShader_PhongPhong
                      fragmentShader_PhongPhong + calcUnlit + applyTextureMap
                      the demo's own blocks from data/Vantrel.glsl, the
                      same attributes and the same varyings, with the
                      lighting function replaced by calcUnlit.

#beginglsl vertexshader limitVertex_Trivial
#version 330 core

layout(location = 0) in vec3 vertPosition;

uniform mat4 projectionMatrix;
uniform mat4 modelviewMatrix;

void main()
{
    gl_Position = projectionMatrix * (modelviewMatrix * vec4(vertPosition, 1.0));
}
#endglsl

#beginglsl fragmentshader limitFragment_Trivial
#version 330 core

out vec4 fragColor;

void main()
{
    fragColor = vec4(0.8, 0.6, 0.4, 1.0);
}
#endglsl

calcUnlit stands in for calcPhongLighting: it reads every input once, so
that the compiler keeps every attribute and varying the demo's shaders
feed it, and lights nothing.

#beginglsl codeblock calcUnlit

vec3 calcPhongLighting(vec3 eyePosition, vec3 eyeNormal, vec3 emissive, vec3 ambient,
                       vec3 diffuse, vec3 specular, float specularExponent, bool useFresnel)
{
    vec3 color = emissive + ambient + diffuse * abs(eyeNormal.z) + specular * 0.01 +
                 vec3(0.001 * specularExponent) + vec3(0.0001 * eyePosition.z);
    return useFresnel ? color * 0.5 : color;
}
#endglsl
