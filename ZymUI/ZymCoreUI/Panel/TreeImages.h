// MakeTreeImages: the image list of the shell's tree panes, cut from the current resource library.
#pragma once

#include <ZymUICore/AuResource.h>

#include <wx/imaglist.h>

// Images 16 wide from the high-colour strip, else the plain one, red (255, 0, 0) transparent; four
// blank images when neither loads, so item images stay valid indexes.
inline void MakeTreeImages(wxImageList& images, unsigned int hiColorId, unsigned int plainId)
{
    wxImage strip = ZymCore::AuResource::LoadImage(hiColorId);
    if (!strip.IsOk())
        strip = ZymCore::AuResource::LoadImage(plainId);
    const int height = strip.IsOk() ? strip.GetHeight() : 16;
    images.Create(16, height, true);
    if (!strip.IsOk() || strip.GetWidth() < 16)
    {
        for (int i = 0; i < 4; ++i)
            images.Add(wxBitmap(16, height));
        return;
    }
    if (!strip.HasAlpha())
        strip.SetMaskColour(255, 0, 0);
    for (int x = 0; x + 16 <= strip.GetWidth(); x += 16)
        images.Add(wxBitmap(strip.GetSubImage(wxRect(x, 0, 16, height))));
}
