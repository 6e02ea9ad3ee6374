// ABuilderCreator: the abstract maker of new builders of one class.
#pragma once

#include <memory>
#include <string>

namespace ZymCore
{

class ABuildSource;

class ABuilderCreator
{
public:
    explicit ABuilderCreator(const std::wstring& name);
    ABuilderCreator(const ABuilderCreator& other);
    ABuilderCreator& operator=(const ABuilderCreator& other);
    virtual ~ABuilderCreator();

    // A new, default-constructed builder of the creator's class.
    virtual std::shared_ptr<ABuildSource> Create() = 0;

    const std::wstring& GetName() const { return m_Name; }

protected:
    // The class name the creator serves.
    std::wstring m_Name;
};

} // namespace ZymCore
