-- An assembly's look-ups of an instance by a name of eight million bytes, which widening and its copies make sixteen
-- times as large.
-- rows: AssemblyScriptContext:FindInstance
-- run: assembly
-- ends: stopped
local text = string.rep('x', 8e6)
theContext:FindInstance(text)
