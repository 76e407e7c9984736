# One page of the user guide: INPUT (Markdown) rendered by CMARK_GFM into OUTPUT, a whole HTML
# page titled by its first heading (with " — Larkspan" unless it names Larkspan), whose links to other pages of the guide (page.md) lead to
# their HTML (page.html).
# cmake -DCMARK_GFM=... -DINPUT=page.md -DOUTPUT=page.html -P render_page.cmake
execute_process(
    COMMAND ${CMARK_GFM} --extension table --extension autolink --extension strikethrough
        --to html ${INPUT}
    OUTPUT_VARIABLE body
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmark-gfm could not render ${INPUT}")
endif()
string(REGEX REPLACE "href=\"([A-Za-z0-9_-]+)\\.md([#\"])" "href=\"\\1.html\\2" body "${body}")
set(title "Larkspan user guide")
if(body MATCHES "<h1>([^<]*)</h1>")
    set(title "${CMAKE_MATCH_1}")
    if(NOT title MATCHES "Larkspan")
        set(title "${title} — Larkspan")
    endif()
endif()
file(WRITE ${OUTPUT} "<!DOCTYPE html>
<html lang=\"en\">
<head>
<meta charset=\"utf-8\">
<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">
<title>${title}</title>
<style>
body { max-width: 52em; margin: 0 auto; padding: 1em; font-family: sans-serif; line-height: 1.5; }
table { border-collapse: collapse; }
th, td { border: 1px solid #999; padding: 0.2em 0.5em; vertical-align: top; }
code, pre { font-family: monospace; }
pre { overflow-x: auto; background: #f4f4f4; padding: 0.5em; }
img { max-width: 100%; height: auto; }
</style>
</head>
<body>
<nav><a href=\"index.html\">Larkspan user guide</a></nav>
<main>
${body}</main>
</body>
</html>
")
