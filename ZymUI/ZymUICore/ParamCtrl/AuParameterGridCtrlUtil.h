// The per-type functions of the property functor table, one set of four for each value type.
#pragma once

#include <ZymUICore/PropertyFunctor.h>

namespace ZymCore
{

// All the Create functions here share this signature, so functions for different value types can
// sit in the same kind of table slot; a change to the parameters has to be made in each set alike.
// The result is a raw pointer: a wxPropertyGrid takes over a property when it is added and deletes
// it later, so a property that never reaches a grid has to be deleted by whoever asked for it.
wxPGProperty* CreateIntProperty(const std::shared_ptr<AParameterItem>& item, int dataId);
// The item is named by id within a set, not passed directly as in Create and Update. The set
// arrives as a const reference to a shared_ptr: its contents may be changed through it, but the
// caller's pointer can't be made to refer to another set. The outcome is an ApplyResult and not a
// bool, so it can't be handled in the same way as the result of Update.
ApplyResult ApplyIntProperty(wxPGProperty* property, const std::shared_ptr<AParameterItemSet>& set,
                             const std::wstring& id);
// Takes the item itself, so the caller has to find it first; there is no set or id here to look it
// up with. The const covers only the shared_ptr, so the signature does not stop the function from
// changing the item.
bool UpdateIntProperty(wxPGProperty* property, const std::shared_ptr<AParameterItem>& item);
// The set is a non-const reference to the shared_ptr, unlike in Apply, so the function is free to
// point the caller's variable at another set. Callers must pass a variable of exactly this type,
// not a temporary, and should go on with that variable afterwards and not with a copy of the
// pointer taken earlier.
std::shared_ptr<AParameterItem> AddIntParameter(std::shared_ptr<AParameterItemSet>& set,
                                                const std::wstring& id);

// These four match the int set in everything but name. The compiler therefore accepts a bool
// function in an int slot, and the functions of one table row have to be kept to one type by hand.
wxPGProperty* CreateBoolProperty(const std::shared_ptr<AParameterItem>& item, int dataId);
ApplyResult ApplyBoolProperty(wxPGProperty* property, const std::shared_ptr<AParameterItemSet>& set,
                              const std::wstring& id);
bool UpdateBoolProperty(wxPGProperty* property, const std::shared_ptr<AParameterItem>& item);
std::shared_ptr<AParameterItem> AddBoolParameter(std::shared_ptr<AParameterItemSet>& set,
                                                 const std::wstring& id);

wxPGProperty* CreateDoubleProperty(const std::shared_ptr<AParameterItem>& item, int dataId);
ApplyResult ApplyDoubleProperty(wxPGProperty* property, const std::shared_ptr<AParameterItemSet>& set,
                                const std::wstring& id);
bool UpdateDoubleProperty(wxPGProperty* property, const std::shared_ptr<AParameterItem>& item);
std::shared_ptr<AParameterItem> AddDoubleParameter(std::shared_ptr<AParameterItemSet>& set,
                                                   const std::wstring& id);

wxPGProperty* CreateStringProperty(const std::shared_ptr<AParameterItem>& item, int dataId);
ApplyResult ApplyStringProperty(wxPGProperty* property, const std::shared_ptr<AParameterItemSet>& set,
                                const std::wstring& id);
bool UpdateStringProperty(wxPGProperty* property, const std::shared_ptr<AParameterItem>& item);
std::shared_ptr<AParameterItem> AddStringParameter(std::shared_ptr<AParameterItemSet>& set,
                                                   const std::wstring& id);

wxPGProperty* CreateObjectIdProperty(const std::shared_ptr<AParameterItem>& item, int dataId);
ApplyResult ApplyObjectIdProperty(wxPGProperty* property, const std::shared_ptr<AParameterItemSet>& set,
                                  const std::wstring& id);
bool UpdateObjectIdProperty(wxPGProperty* property, const std::shared_ptr<AParameterItem>& item);
std::shared_ptr<AParameterItem> AddObjectIdParameter(std::shared_ptr<AParameterItemSet>& set,
                                                     const std::wstring& id);

// A value with several components still has one item and one id in these signatures, so it passes
// through the table like a single number.
wxPGProperty* CreateVector3Property(const std::shared_ptr<AParameterItem>& item, int dataId);
ApplyResult ApplyVector3Property(wxPGProperty* property, const std::shared_ptr<AParameterItemSet>& set,
                                 const std::wstring& id);
bool UpdateVector3Property(wxPGProperty* property, const std::shared_ptr<AParameterItem>& item);
std::shared_ptr<AParameterItem> AddVector3Parameter(std::shared_ptr<AParameterItemSet>& set,
                                                    const std::wstring& id);

wxPGProperty* CreateColourProperty(const std::shared_ptr<AParameterItem>& item, int dataId);
ApplyResult ApplyColourProperty(wxPGProperty* property, const std::shared_ptr<AParameterItemSet>& set,
                                const std::wstring& id);
bool UpdateColourProperty(wxPGProperty* property, const std::shared_ptr<AParameterItem>& item);
std::shared_ptr<AParameterItem> AddColourParameter(std::shared_ptr<AParameterItemSet>& set,
                                                   const std::wstring& id);

wxPGProperty* CreateQuaternionProperty(const std::shared_ptr<AParameterItem>& item, int dataId);
ApplyResult ApplyQuaternionProperty(wxPGProperty* property, const std::shared_ptr<AParameterItemSet>& set,
                                    const std::wstring& id);
bool UpdateQuaternionProperty(wxPGProperty* property, const std::shared_ptr<AParameterItem>& item);
std::shared_ptr<AParameterItem> AddQuaternionParameter(std::shared_ptr<AParameterItemSet>& set,
                                                       const std::wstring& id);

wxPGProperty* CreateFileUrlProperty(const std::shared_ptr<AParameterItem>& item, int dataId);
ApplyResult ApplyFileUrlProperty(wxPGProperty* property, const std::shared_ptr<AParameterItemSet>& set,
                                 const std::wstring& id);
bool UpdateFileUrlProperty(wxPGProperty* property, const std::shared_ptr<AParameterItem>& item);
std::shared_ptr<AParameterItem> AddFileUrlParameter(std::shared_ptr<AParameterItemSet>& set,
                                                    const std::wstring& id);

// Files and directories have separate sets with identical signatures; exchanging the two in a
// table row compiles without a warning.
wxPGProperty* CreateDirectoryUrlProperty(const std::shared_ptr<AParameterItem>& item, int dataId);
ApplyResult ApplyDirectoryUrlProperty(wxPGProperty* property, const std::shared_ptr<AParameterItemSet>& set,
                                      const std::wstring& id);
bool UpdateDirectoryUrlProperty(wxPGProperty* property, const std::shared_ptr<AParameterItem>& item);
std::shared_ptr<AParameterItem> AddDirectoryUrlParameter(std::shared_ptr<AParameterItemSet>& set,
                                                         const std::wstring& id);

// A further value type needs the same four declarations, with the same const and non-const
// references, to fit beside these.
wxPGProperty* CreateConnectPointProperty(const std::shared_ptr<AParameterItem>& item, int dataId);
ApplyResult ApplyConnectPointProperty(wxPGProperty* property, const std::shared_ptr<AParameterItemSet>& set,
                                      const std::wstring& id);
bool UpdateConnectPointProperty(wxPGProperty* property, const std::shared_ptr<AParameterItem>& item);
std::shared_ptr<AParameterItem> AddConnectPointParameter(std::shared_ptr<AParameterItemSet>& set,
                                                         const std::wstring& id);

} // namespace ZymCore
