/* Registers the module "main", prints a few of its skin values and the installed themes, and
 * unregisters. The themes are in the "skins" folder beside this program. */
#include <stdio.h>
#include <veneerkit/veneerkit.h>

#if defined(_WIN32)
/* A wide literal has 16-bit units on Windows only; elsewhere wchar_t is commonly 32 bits, so the u
   prefix is used. */
#define T(text) L##text
#else
#define T(text) u##text
#endif

/* Library texts are UTF-16; the console gets UTF-8. */
static void PrintText(const char* label, const vk_char* text) {
    char utf8[1024];
    size_t used = 0;
    /* Room is kept for the longest sequence, four bytes, and the terminator: a pass starts at used
       1019 at most and ends at 1023 at most. Longer text is cut between characters, and a null
       text prints as empty. */
    for (size_t i = 0; text != NULL && text[i] != 0 && used + 4 < sizeof utf8; ++i) {
        unsigned long point = (unsigned long)text[i];
        /* Reading text[i + 1] stays in bounds because text[i] is not 0; at the end it is the
           terminator, which fails the range test. */
        if (point >= 0xD800 && point <= 0xDBFF && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            /* D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. */
            point = 0x10000 + ((point - 0xD800) << 10) + ((unsigned long)text[i + 1] - 0xDC00);
            ++i;
        } else if (point >= 0xD800 && point <= 0xDFFF) {
            /* Half a surrogate pair has no valid UTF-8 form, so the replacement character stands
               in. */
            point = 0xFFFD;
        }
        if (point < 0x80) {
            utf8[used++] = (char)point;
        } else if (point < 0x800) {
            /* 0xE9 becomes C3 A9: the top bits go in the lead byte, the low six in the next. */
            utf8[used++] = (char)(0xC0 | (point >> 6));
            utf8[used++] = (char)(0x80 | (point & 0x3F));
        } else if (point < 0x10000) {
            utf8[used++] = (char)(0xE0 | (point >> 12));
            utf8[used++] = (char)(0x80 | ((point >> 6) & 0x3F));
            utf8[used++] = (char)(0x80 | (point & 0x3F));
        } else {
            utf8[used++] = (char)(0xF0 | (point >> 18));
            utf8[used++] = (char)(0x80 | ((point >> 12) & 0x3F));
            utf8[used++] = (char)(0x80 | ((point >> 6) & 0x3F));
            utf8[used++] = (char)(0x80 | (point & 0x3F));
        }
    }
    utf8[used] = '\0';
    printf("%s: %s\n", label, utf8);
}

int main(void) {
    const vk_char* module = T("main");
    if (!InitializeLibrary(module)) {
        fprintf(stderr, "veneerkit_host: could not register the module\n");
        return 1;
    }
    PrintText("theme", GetThemeName());
    PrintText("title", GetSkinsOption(module, T("MainWindow"), T("Title"), T("(none)"), 0));
    PrintText("font", GetSkinsOption(module, T("Toolbar"), T("FontName"), T("(none)"), 1));
    PrintText("button image", GetSkinsFile(module, T("Button"), T("Image"), T("(missing)"), 0));

    /* Set beforehand, so that printf reads no unset variable whatever the call writes. */
    int left = 0, top = 0, width = 0, height = 0;
    GetControlPos(module, T("MainWindow"), &left, &top, &width, &height, 0);
    printf("window: %d %d %d %d\n", left, top, width, height);
    int color = GetSkinsColor(module, T("Button"), T("TextColor"), 0, 0);
    /* Red is the lowest byte, so 0x00FF8000 prints as #0080FF. */
    printf("text color: #%02X%02X%02X\n", color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);

    LoadAllThemeAndPath(1);
    const int count = (int)GetAllThemesCount();
    printf("themes: %d\n", count);
    for (int index = 0; index < count; ++index) PrintText("  theme", GetThemeNameByIndex(index));

    int removed = UnitializeLibrary(module);
    printf("unregistered: %d\n", removed);
    return removed == 1 ? 0 : 1;
}
