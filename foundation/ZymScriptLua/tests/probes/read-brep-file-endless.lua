-- B-rep files that never end and that never answer.
-- rows: BrepTools:ReadBrepFile
-- ends: refused Cannot read the B-rep file
local b = BrepTools()
assert(b:ReadBrepFile('/dev/zero'):IsNull())
assert(b:ReadBrepFile('/dev/urandom'):IsNull())
