// The native functions a script can reach in a state, found by walking it, and the table that lists
// each one with its cost and guard: what the surface and the script reference tests share.
#pragma once

#include <map>
#include <string>
#include <vector>

struct lua_State;

namespace ScriptSurface
{

// One thing a script reaches. Names follow how a script writes the call: "string.format" and "print"
// for functions of the libraries and free functions, "Vector3()" for a class's constructors,
// "Vector3:length" for a method, "Vector3.x" for a property, "Vector3.__add" for an operator a class
// defines, "RegenHint.Geometry" for a constant, "[object].__index" and "[class].__call" for the
// metamethods the binding gives every object and every class.
struct Reachable
{
    enum Kind
    {
        Function,    // a C function in a table reachable from the globals
        Constructor, // a class's constructors
        Method,
        Operator,
        Property,
        Constant,
        Metamethod // of every bound class's objects or of the classes themselves
    };
    std::string name;
    Kind kind = Function;
    std::string owner;                   // the class, for the binding's entries
    std::string member;                  // the name inside the class
    std::vector<std::string> signatures; // one for each overload, as the binding formats it
    bool writable = false;               // a property with a setter
    int value = 0;                       // a constant's value
};

// Everything reachable in the state, sorted by name. Walks the global table and every table,
// metatable and bound class reachable from it (the binding's class registry for the classes'
// members), as the state is now.
std::vector<Reachable> Walk(lua_State* L);

// A signature of the binding ("Vector3 distance(Vector3 const&,Vector3 const&)") as a script reads it:
// the result and argument types in Lua's terms ("number", "string", "boolean", a class name), the
// object a method is called on left out. "distance(Vector3) -> number".
std::string ScriptSignature(const std::string& bound, bool method, const std::string& shownName);

// One row of the table of reachable functions: "name | cost | guard | what it does", or a bound class's
// description "class Name | what it is".
struct Row
{
    std::string name;
    std::string cost;
    std::string guard;
    std::string text; // what it does, for the script reference
    int line = 0;
    bool isClass = false; // "class <Name> | what it is": a bound class's line in the reference
};

// The guards a row may name, '+'-joined when a function has more than one.
const std::vector<std::string>& Guards();

// The table kept beside the engine's source; rows in file order. `errors` gets a line for each row
// that cannot be read.
std::vector<Row> ReadTable(const std::string& path, std::vector<std::string>& errors);

// Where the table lives in the checkout.
std::string TablePath();

} // namespace ScriptSurface
