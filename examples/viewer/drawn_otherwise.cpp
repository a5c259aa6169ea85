/*
 * Builds the status lines on what the window could not draw as the theme asks. Images come first,
 * judged by the decoded flag the caller has set; then each distinct font name is looked up among
 * the installed families, and for a missing one GDI is asked which face it uses in its place.
 */
#include "drawn_otherwise.h"

#include <algorithm>

namespace viewer {

namespace {

int CALLBACK NoteFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    // Zero ends the enumeration: one match is enough.
    return 0;
}

bool Installed(HDC dc, const std::wstring& face) {
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    // A name needs room for its terminator, which the zeroed structure supplies after the copy.
    if (face.size() >= LF_FACESIZE) return false;
    std::copy(face.begin(), face.end(), wanted.lfFaceName);
    bool found = false;
    EnumFontFamiliesExW(dc, &wanted, &NoteFound, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

std::wstring FaceDrawn(HDC dc, HFONT font) {
    const HGDIOBJ previous = SelectObject(dc, font);
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, face);
    SelectObject(dc, previous);
    return face;
}

std::wstring FileName(const std::wstring& path) {
    // Without a separator npos + 1 wraps to 0, which keeps the whole path.
    return path.substr(path.find_last_of(L"\\/") + 1);
}

}  // namespace

std::vector<std::wstring> DrawnOtherwise(const std::vector<DrawnImage>& images,
                                         const std::vector<std::pair<std::wstring, HFONT>>& fonts) {
    std::vector<std::wstring> lines;
    for (const DrawnImage& image : images) {
        if (image.file.empty() || image.decoded) continue;
        lines.push_back(std::wstring(image.what) + L" " + FileName(image.file) +
                        L" does not decode: " + image.instead + L" instead");
    }
    HDC screen = GetDC(nullptr);
    std::vector<std::wstring> named;
    for (const auto& [face, font] : fonts) {
        // The first font with a given name stands for the later ones, so the face reported is the
        // one drawn for it.
        if (std::find(named.begin(), named.end(), face) != named.end()) continue;
        named.push_back(face);
        if (Installed(screen, face)) continue;
        lines.push_back(L"drawn with " + FaceDrawn(screen, font) + L": " + face +
                        L" is not installed");
    }
    ReleaseDC(nullptr, screen);
    return lines;
}

}  // namespace viewer
