// ADynamicObject: the object a plug-in library files with the manager while it is being loaded.
#pragma once

#include <string>

namespace ZymCore
{

// A plug-in makes its subclass in its start-up code, sets the plug-in id and registers it with
// ADllManager. OnLoad files the plug-in's services; OnUnload removes them.
class ADynamicObject
{
public:
    ADynamicObject() {}
    ADynamicObject(const ADynamicObject& other) = default;
    ADynamicObject& operator=(const ADynamicObject& other) = default;
    virtual ~ADynamicObject() {}

    virtual bool OnLoad() = 0;
    virtual void OnUnload() = 0;

    void SetId(const std::wstring& id) { m_Id = id; }
    const std::wstring& GetId() const { return m_Id; }

private:
    std::wstring m_Id;
};

} // namespace ZymCore
