// AScriptSource: the source of the shapes a geometry script makes.
#pragma once

#include <ZymGeomData/ABuildSource.h>

#include <memory>

namespace ZymCore
{

class AScriptContent;

// A build runs the script once per modification, through the script service of its language, with a
// geometry script context holding the build context's parameter set. The script's shapes become the
// output when the script reports success and made at least one; otherwise the old output stays.
// XML: the element "AScriptSource" holding m_Content, which reads itself in place. Copies share the
// content.
class AScriptSource : public ABuildSource
{
    ZYM_OBJECT(AScriptSource, ABuildSource)

public:
    AScriptSource();
    AScriptSource(const AScriptSource& other);
    AScriptSource& operator=(const AScriptSource& other);
    ~AScriptSource() override;

    // An invalid content asserts "Geometry Script content is invalid!" and gives false. A run that
    // fails logs "Please check the script!" (level 2); a script that reports failure or makes no
    // shape logs "Failed to create Geometry" (level 2) and gives false.
    bool Build(const std::shared_ptr<ABuildContext>& context) override;

    // Never empty as made; an empty one counts as an invalid content.
    std::shared_ptr<AScriptContent> m_Content;

protected:
    void doBuild(ABuildResult* result) override;
};

} // namespace ZymCore
