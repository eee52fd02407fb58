#beginglsl codeblock
#endglsl
#beginglsl bogus
#beginglsl codeblock dup
#endglsl
#beginglsl vertexshader dup
