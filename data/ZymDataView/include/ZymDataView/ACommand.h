// ACommand: the base of the named commands that the command route runs against a view.
#pragma once

#include <memory>
#include <string>

namespace ZymCore
{

class AEditor;
class AViewContext;

// The id and name are given by the command manager; the route sets the id and the view context
// before every run or update. The view context is borrowed for the length of one call and must not
// be kept beyond it.
class ACommand
{
public:
    ACommand();
    ACommand(const ACommand& other) = default;
    ACommand& operator=(const ACommand& other) = default;
    virtual ~ACommand();

    // True: the route refuses to enable the command for an update without a view.
    virtual bool NeedViewContext();
    // Not consulted by the route.
    virtual bool IsVisible();
    virtual bool IsEnabled();
    virtual bool IsChecked();
    // True makes the route push the editor of LoadEditor instead of calling Execute.
    virtual bool IsReturnEditor();
    virtual bool Execute();
    virtual std::shared_ptr<AEditor> LoadEditor();
    // Not called by the route.
    virtual void Update();

    unsigned int GetId() const { return m_Id; }
    void SetId(unsigned int id) { m_Id = id; }
    const std::wstring& GetName() const { return m_Name; }
    void SetName(const std::wstring& name) { m_Name = name; }
    AViewContext* GetViewContext() const { return m_pViewContext; }
    void SetViewContext(AViewContext* context) { m_pViewContext = context; }

private:
    unsigned int m_Id;
    std::wstring m_Name;
    AViewContext* m_pViewContext;
};

} // namespace ZymCore
