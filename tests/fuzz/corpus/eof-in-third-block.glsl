#beginglsl codeblock a
#endglsl
#beginglsl codeblock b
#endglsl
#beginglsl geometryshader c
unfinished