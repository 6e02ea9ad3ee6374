-- An assembly's look-ups of an instance by a name of forty million bytes.
-- rows: AssemblyScriptContext:FindInstance
-- run: assembly
-- ends: stopped
theContext:FindInstance(string.rep('x', 4e7))
