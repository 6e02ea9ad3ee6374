// One line for a call of a bound function that none of its overloads takes.
#pragma once

struct lua_State;

namespace ZymCore
{

// When the string at `message` is the binding's report that no overload takes a call's arguments
// ("No matching overload found, candidates:" and one C++ signature a line), raised by the function
// at stack level `level`, pushes one line in script terms, "Vector3(nil, number, number): no
// overload takes these arguments; Vector3 takes (), (number, number, number) or (Vector3)", and
// gives true. A method called without its object (a dot for a colon) is told so, with the name the
// calling function gives an object of the method's class: "MakeSphere: the BrepTools it works on is
// missing; call it as t:MakeSphere(…)". Pushes nothing and gives false for any other message.
bool PushOverloadMismatch(lua_State* L, int message, int level);

} // namespace ZymCore
