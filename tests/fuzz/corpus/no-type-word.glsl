#beginglsl
#endglsl
