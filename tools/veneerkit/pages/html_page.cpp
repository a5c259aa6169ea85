/*
 * Builds the whole page as one string: a head with the content policy and the inline style, the
 * body between main tags, then two inline scripts at the end.
 */
#include "pages/html_page.h"

#include "page_assets.h"

namespace veneerkit::tool {

std::string HtmlPage(std::string_view title, std::string_view body) {
    // With default-src 'none' a browser refuses whatever no other directive here admits, so the
    // inline style and each inline script below need a matching source in this string; a further
    // block has to be added in both places.
    const std::string policy = std::string("default-src 'none'; img-src data:; style-src ") +
                               kPageStyleSource + "; script-src " + kFilterScriptSource + " " +
                               kHostScriptSource + "; base-uri 'none'; form-action 'none'";
    std::string page = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
    page += "<meta http-equiv=\"Content-Security-Policy\" content=\"" + policy + "\">\n";
    page += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    page += "<meta name=\"referrer\" content=\"no-referrer\">\n";
    page += "<title>";
    page += title;
    page += "</title>\n<style>";
    page += kPageStyle;
    page += "</style>\n</head>\n<body>\n<main>\n";
    page += body;
    page += "</main>\n<script>";
    page += kFilterScript;
    page += "</script>\n<script>";
    page += kHostScript;
    page += "</script>\n</body>\n</html>\n";
    return page;
}

std::string FilterBox() {
    return "<input class=\"filter\" type=\"search\" placeholder=\"Filter keys and values\" "
           "aria-label=\"Filter keys and values\" hidden>";
}

}  // namespace veneerkit::tool
