// Precheck3ds: the check a 3DS file held in memory passes before lib3ds reads it.
#pragma once

#include <string>
#include <vector>

namespace ZymCore
{

// lib3ds 1.3 trusts its input: chunk lengths, counts, face and material-group indices, key counts
// and node parents are used as read, and a read that fails half-way leaves its chunk nesting record
// behind for good. The check walks every chunk lib3ds would enter and passes a file only when lib3ds
// reads it through without reading or writing outside its records and without failing:
// - chunks nest exactly (each at least 6 bytes, inside its parent, the parent filled to its end);
// - every count fits its chunk, every name ends within its chunk and within lib3ds's 64 bytes;
// - every face and material-group index is below its mesh's vertex or face count;
// - node ids are unique, a parent is an earlier node, and the hierarchy is bounded in size and depth;
// - animation keys are bounded in number and frame.
// Chunks the scene reader has no use for (cameras, lights, viewports, texture maps, ...) are given
// an id lib3ds does not know, so that it skips them whole; the repeat flag of every track is cleared,
// since only frame 0 is evaluated. On success `meshNames` holds the names of the triangle meshes in
// the order of their object chunks; on failure `why` says what was refused.
bool Precheck3ds(std::vector<unsigned char>& bytes, std::vector<std::string>& meshNames, std::string& why);

} // namespace ZymCore
