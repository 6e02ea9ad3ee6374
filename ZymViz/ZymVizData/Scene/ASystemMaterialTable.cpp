// ASystemMaterialTable: the 24 preset materials and lookups by name.
#include <ZymVizData/ASystemMaterialTable.h>

namespace ZymCore
{

// Provides the process-wide table of named materials, with the TSingleton code for it instantiated
// here. The constructor calls Initialize, which turns each kPresets row into an AMaterial stored
// under its name, so the presets are there before the first lookup. FindMaterial and AddMaterial
// then work on the same map, and the materials are shared with callers, not copied.
template class TSingleton<ASystemMaterialTable>;

namespace
{

// A plain aggregate, so that the rows below can be written as brace lists. Values are matched to
// fields by position: swapping two of the colour fields would still compile but would give every
// preset the wrong colours.
struct Preset
{
    const wchar_t* name;
    // Red, green and blue only; Opaque adds the alpha when the material is built.
    float ambient[3];
    float diffuse[3];
    float specular[3];
    // On the 0..128 scale: the classic 0..1 shininess times 128.
    float shininess;
};

// Every colour is opaque; emission stays the default black.
// clang-format off
const Preset kPresets[] = {
    {L"emerald", {0.0215f, 0.1745f, 0.0215f}, {0.07568f, 0.61424f, 0.07568f}, {0.633f, 0.727811f, 0.633f}, 76.8f},
    {L"jade", {0.135f, 0.2225f, 0.1575f}, {0.54f, 0.89f, 0.63f}, {0.316228f, 0.316228f, 0.316228f}, 12.8f},
    {L"obsidian", {0.05375f, 0.05f, 0.06625f}, {0.18275f, 0.17f, 0.22525f}, {0.332741f, 0.328634f, 0.346435f}, 38.4f},
    {L"pearl", {0.25f, 0.20725f, 0.20725f}, {1.0f, 0.829f, 0.829f}, {0.296648f, 0.296648f, 0.296648f}, 11.264f},
    {L"ruby", {0.1745f, 0.01175f, 0.01175f}, {0.61424f, 0.04136f, 0.04136f}, {0.727811f, 0.626959f, 0.626959f}, 76.8f},
    {L"turquoise", {0.1f, 0.18725f, 0.1745f}, {0.396f, 0.74151f, 0.69102f}, {0.297254f, 0.30829f, 0.306678f}, 12.8f},
    {L"brass", {0.329412f, 0.223529f, 0.027451f}, {0.780392f, 0.568627f, 0.113725f}, {0.992157f, 0.941176f, 0.807843f}, 27.897436f},
    {L"bronze", {0.2125f, 0.1275f, 0.054f}, {0.714f, 0.4284f, 0.18144f}, {0.393548f, 0.271906f, 0.166721f}, 25.6f},
    {L"chrome", {0.25f, 0.25f, 0.25f}, {0.4f, 0.4f, 0.4f}, {0.774597f, 0.774597f, 0.774597f}, 76.8f},
    {L"copper", {0.19125f, 0.0735f, 0.0225f}, {0.7038f, 0.27048f, 0.0828f}, {0.256777f, 0.137622f, 0.086014f}, 12.8f},
    {L"gold", {0.24725f, 0.1995f, 0.0745f}, {0.75164f, 0.60648f, 0.22648f}, {0.628281f, 0.555802f, 0.366065f}, 51.2f},
    {L"silver", {0.19225f, 0.19225f, 0.19225f}, {0.50754f, 0.50754f, 0.50754f}, {0.508273f, 0.508273f, 0.508273f}, 51.2f},
    {L"black plastic", {0.0f, 0.0f, 0.0f}, {0.01f, 0.01f, 0.01f}, {0.5f, 0.5f, 0.5f}, 32.0f},
    {L"cyan plastic", {0.0f, 0.1f, 0.06f}, {0.0f, 0.50980392f, 0.50980392f}, {0.50196078f, 0.50196078f, 0.50196078f}, 32.0f},
    {L"green plastic", {0.0f, 0.0f, 0.0f}, {0.1f, 0.35f, 0.1f}, {0.45f, 0.55f, 0.45f}, 32.0f},
    {L"red plastic", {0.0f, 0.0f, 0.0f}, {0.5f, 0.0f, 0.0f}, {0.7f, 0.6f, 0.6f}, 32.0f},
    {L"white plastic", {0.0f, 0.0f, 0.0f}, {0.55f, 0.55f, 0.55f}, {0.7f, 0.7f, 0.7f}, 32.0f},
    {L"yellow plastic", {0.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.0f}, {0.6f, 0.6f, 0.5f}, 32.0f},
    {L"black rubber", {0.02f, 0.02f, 0.02f}, {0.01f, 0.01f, 0.01f}, {0.4f, 0.4f, 0.4f}, 10.0f},
    {L"cyan rubber", {0.0f, 0.05f, 0.05f}, {0.4f, 0.5f, 0.5f}, {0.04f, 0.7f, 0.7f}, 10.0f},
    {L"green rubber", {0.0f, 0.05f, 0.0f}, {0.4f, 0.5f, 0.4f}, {0.04f, 0.7f, 0.04f}, 10.0f},
    {L"red rubber", {0.05f, 0.0f, 0.0f}, {0.5f, 0.4f, 0.4f}, {0.7f, 0.04f, 0.04f}, 10.0f},
    {L"white rubber", {0.05f, 0.05f, 0.05f}, {0.5f, 0.5f, 0.5f}, {0.7f, 0.7f, 0.7f}, 10.0f},
    {L"yellow rubber", {0.05f, 0.05f, 0.0f}, {0.5f, 0.5f, 0.4f}, {0.7f, 0.7f, 0.04f}, 10.0f},
};
// clang-format on

AMath::ColourValue Opaque(const float (&rgb)[3])
{
    // The parameter is a reference to an array of exactly three floats, so a colour of another
    // length does not compile, and the alpha is fixed at 1.
    return AMath::ColourValue(rgb[0], rgb[1], rgb[2], 1.0f);
}

} // namespace

ASystemMaterialTable::ASystemMaterialTable()
{
    Initialize();
}

ASystemMaterialTable::~ASystemMaterialTable() {}

// Running this again puts new objects under the preset names and leaves entries with other names
// alone. Pointers handed out before still lead to the old materials.
void ASystemMaterialTable::Initialize()
{
    for (const Preset& preset : kPresets)
    {
        // Each preset gets its own object, so changing one material does not affect another.
        auto material = std::make_shared<AMaterial>();
        material->SetAmbient(Opaque(preset.ambient));
        material->SetDiffuse(Opaque(preset.diffuse));
        material->SetSpecular(Opaque(preset.specular));
        // Passed on as it stands, since the table is already scaled: emerald's 76.8 is 0.6 times
        // 128. Multiplying here again would scale it twice.
        material->SetShininess(preset.shininess);
        // Assigning through the index replaces an entry of the same name, so if two rows shared a
        // name the later one would win.
        m_Materials[preset.name] = material;
    }
}

std::shared_ptr<AMaterial> ASystemMaterialTable::FindMaterial(const std::wstring& name) const
{
    // Uses find and not the index operator, which would insert an empty entry for an unknown name
    // and cannot be called in a const method.
    const auto found = m_Materials.find(name);
    // An unknown name gives a null pointer, so callers have to test the result. A known one gives
    // the stored object itself: a change made through it shows in every later lookup of that name.
    return found == m_Materials.end() ? std::shared_ptr<AMaterial>() : found->second;
}

void ASystemMaterialTable::AddMaterial(const std::wstring& name, const std::shared_ptr<AMaterial>& material)
{
    // Replaces any material already under this name, presets included, while holders of the old
    // one keep it. A null material stored here looks the same to FindMaterial's callers as a
    // missing name.
    m_Materials[name] = material;
}

} // namespace ZymCore
