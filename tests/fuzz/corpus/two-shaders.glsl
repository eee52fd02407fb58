// Two shaders sharing a code block.
#beginglsl codeblock common
vec3 f(vec3 v) { return v; }
#endglsl

#beginglsl vertexshader vsMain
#version 330 core
layout(location = 0) in vec3 position;
void main() { gl_Position = vec4(f(position), 1.0); }
#endglsl
#beginglsl fragmentshader fsMain
#version 330 core
out vec4 c;
void main() { c = vec4(1.0); }
#endglsl
