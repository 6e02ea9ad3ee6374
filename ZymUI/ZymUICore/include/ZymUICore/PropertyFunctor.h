// PropertyFunctor: the four functions that show, apply, refresh and add parameters of one value type.
#pragma once

#include <memory>
#include <string>

class wxPGProperty;

namespace ZymCore
{

class AParameterItem;
class AParameterItemSet;

// What an apply did: the value stored, or refused. A refusal of the text typed carries the line that
// says why, the one the log got as well; a refusal told as an assertion (no such item, a value that
// does not convert) carries none. Reads as true when the value was stored.
struct ApplyResult
{
    ApplyResult(bool stored = false, const std::wstring& why = std::wstring()) : applied(stored), refusal(why)
    {
    }
    operator bool() const { return applied; }

    bool applied;
    std::wstring refusal;
};

// A plain bundle, copied by value. Calling protocol: create a property for an item (the caller owns
// it until a grid takes it); after an edit apply it to the set, and when apply answers false update
// the property from the item to show the stored value again; add files a new item of the type.
struct PropertyFunctor
{
    // A new property showing the item, with dataId as its client data and the item's description as
    // its help string. The item must hold a value of the functor's type.
    typedef wxPGProperty* (*CreateProperty)(const std::shared_ptr<AParameterItem>& item, int dataId);
    // Stores the property's value in the item of id in the set; refused, nothing stored, when the value
    // does not read, the property is of another kind or the set has no such item. The caller learns why
    // from the result alone: whatever else the log receives meanwhile is none of this apply's.
    typedef ApplyResult (*ApplyProperty)(wxPGProperty* property,
                                         const std::shared_ptr<AParameterItemSet>& set,
                                         const std::wstring& id);
    // Shows the item's value in the property.
    typedef bool (*UpdateProperty)(wxPGProperty* property, const std::shared_ptr<AParameterItem>& item);
    // Files a new item of the type with its default value under id; empty when the id is taken.
    typedef std::shared_ptr<AParameterItem> (*AddParameter)(std::shared_ptr<AParameterItemSet>& set,
                                                            const std::wstring& id);

    PropertyFunctor()
        : m_CreateProperty(nullptr), m_ApplyProperty(nullptr), m_UpdateProperty(nullptr),
          m_AddParameter(nullptr)
    {
    }
    PropertyFunctor(CreateProperty create, ApplyProperty apply, UpdateProperty update, AddParameter add)
        : m_CreateProperty(create), m_ApplyProperty(apply), m_UpdateProperty(update), m_AddParameter(add)
    {
    }

    // The first three functions are set; the fourth is not looked at.
    bool IsValid() const { return m_CreateProperty && m_ApplyProperty && m_UpdateProperty; }

    CreateProperty m_CreateProperty;
    ApplyProperty m_ApplyProperty;
    UpdateProperty m_UpdateProperty;
    AddParameter m_AddParameter;
};

} // namespace ZymCore
