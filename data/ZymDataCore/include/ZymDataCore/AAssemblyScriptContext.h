// AAssemblyScriptContext: what one run of an assembly script sees: the assembly's parameters, document and
// instances.
#pragma once

#include <ZymCoreData/AObjectId.h>
#include <ZymCoreData/AScriptContext.h>

#include <list>
#include <memory>
#include <string>

namespace ZymCore
{

class ADocument;
class AElement;
class AInstanceElement;
class AParameterItemSet;

// Engines publish the context as "theContext" and the parameter set as "theParameterSet". Copies
// share the parameter set and copy the document, the instance list and whether the run has ended.
// A context outlives its run wherever a script kept it: once the run has ended (End) or the document
// has been closed or destroyed, it holds nothing and HasEnded is true.
class AAssemblyScriptContext : public AScriptContext
{
public:
    typedef std::list<std::shared_ptr<AInstanceElement>> InstanceList;

    AAssemblyScriptContext();
    AAssemblyScriptContext(const AAssemblyScriptContext& other);
    AAssemblyScriptContext& operator=(const AAssemblyScriptContext& other);
    ~AAssemblyScriptContext() override;

    ContextType GetType() const override { return ASSEMBLY_CONTEXT; }

    // The first instance of the list whose name is exactly name; an empty pointer when none is, or once
    // the context has ended.
    std::shared_ptr<AInstanceElement> FindInstance(const std::wstring& name) const;
    // The document's element of the id; an empty pointer without document.
    std::shared_ptr<AElement> FindElement(const AObjectId& id) const;
    // The document the look-ups search; null once it has been closed or destroyed.
    void SetDocument(ADocument* document);
    ADocument* GetDocument() const;
    // Ends the run the context was made for: it drops its instances, document and parameter set.
    void End();
    bool HasEnded() const;
    void AddInstance(const std::shared_ptr<AInstanceElement>& instance) { m_Instances.push_back(instance); }
    InstanceList::const_iterator begin() const { return m_Instances.begin(); }
    InstanceList::const_iterator end() const { return m_Instances.end(); }

    std::shared_ptr<AParameterItemSet> m_pParameterSet;

private:
    // Not owned: read only while m_DocumentAlive, the document's content lifetime, has not expired.
    ADocument* m_pDocument;
    std::weak_ptr<const void> m_DocumentAlive;
    InstanceList m_Instances;
    bool m_bEnded;
};

} // namespace ZymCore
