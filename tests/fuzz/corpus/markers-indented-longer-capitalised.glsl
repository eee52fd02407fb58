  	#beginglslX CODEBLOCK Name extra words
#BeginGLSL inside
	#endglsl_more trailing
