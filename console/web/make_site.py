#!/usr/bin/env python3
"""Puts the page's site together around the built program (tsbox.js and tsbox.wasm in SITE):
index.html, page.css, the web app manifest with the program's icons, and the service worker,
whose cache is named after the build's files; then the single file SINGLE: the whole page and
program in one HTML file (the styles and the script inline, the wasm embedded), which opens
straight from the disk and makes no request at all, under a policy that allows exactly its own
inline parts.

    make_site.py SOURCE_DIR ICONS_DIR SITE SINGLE
"""
import base64
import gzip
import hashlib
import json
import os
import re
import shutil
import sys

ICON_SIZES = (48, 64, 128, 256)


def read(path, mode='r'):
    with open(path, mode, encoding=None if 'b' in mode else 'utf-8') as f:
        return f.read()


def write(path, data):
    # A new file beside the old one, then renamed over it: a reader never sees half of it.
    temporary = path + '.new'
    with open(temporary, 'wb' if isinstance(data, bytes) else 'w',
              encoding=None if isinstance(data, bytes) else 'utf-8') as f:
        f.write(data)
    os.replace(temporary, path)


def csp_hash(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode('utf-8')).digest()).decode() + "'"


def main():
    source, icons_dir, site, single = sys.argv[1:5]
    html = read(os.path.join(source, 'index.html'))
    css = read(os.path.join(source, 'page.css'))
    script = read(os.path.join(site, 'tsbox.js'))
    wasm = read(os.path.join(site, 'tsbox.wasm'), 'rb')

    # The site.
    os.makedirs(os.path.join(site, 'icons'), exist_ok=True)
    icons = []
    for size in ICON_SIZES:
        name = 'icons/tsbox-%d.png' % size
        shutil.copyfile(os.path.join(icons_dir, '%dx%d' % (size, size), 'apps', 'tsbox.png'),
                        os.path.join(site, name))
        icons.append({'src': name, 'sizes': '%dx%d' % (size, size), 'type': 'image/png',
                      'purpose': 'any'})
    manifest = read(os.path.join(source, 'manifest.webmanifest')).replace(
        '@ICONS@', json.dumps(icons, indent=4).replace('\n', '\n  '))
    write(os.path.join(site, 'manifest.webmanifest'), manifest)
    write(os.path.join(site, 'index.html'), html)
    write(os.path.join(site, 'page.css'), css)
    files = ['./', 'index.html', 'page.css', 'tsbox.js', 'tsbox.wasm', 'manifest.webmanifest']
    files += [icon['src'] for icon in icons]
    version = hashlib.sha256()
    for name in files[1:]:
        version.update(name.encode() + b'\0')
        version.update(read(os.path.join(site, name), 'rb'))
    worker = read(os.path.join(source, 'sw.js'))
    worker = worker.replace('@VERSION@', version.hexdigest()[:16])
    worker = worker.replace('@FILES@', json.dumps(files))
    write(os.path.join(site, 'sw.js'), worker)

    # The single file: no manifest, icon or style sheet to fetch (the parts between <!--site-->
    # and <!--/site--> are the site's), the program given its wasm instead of fetching it.
    if '</script' in script.lower():
        sys.exit('make_site.py: tsbox.js holds "</script": it cannot be put inline')
    page = re.sub(r'<!--site-->.*?<!--/site-->', '', html, flags=re.S)
    style = '\n' + css
    # The wasm gzipped, then in base64: a third smaller than base64 alone, even once the whole
    # file is gzipped again. The page unpacks it with the browser's own gzip.
    packed = gzip.compress(wasm, compresslevel=9, mtime=0)
    program = 'var Module={wasmGzip:"' + base64.b64encode(packed).decode() + '"};\n' + script
    policy = ("default-src 'none'; script-src " + csp_hash(program) + " 'wasm-unsafe-eval'; " +
              "style-src " + csp_hash(style) + "; img-src data:; base-uri 'none'; " +
              "form-action 'none'")
    page, n = re.subn(r'(<meta http-equiv="Content-Security-Policy" content=")[^"]*(")',
                      lambda m: m.group(1) + policy + m.group(2), page)
    if n != 1:
        sys.exit('make_site.py: index.html has no Content-Security-Policy to replace')
    page = page.replace('</head>', '<link rel="icon" href="data:,">\n<style>' + style +
                        '</style>\n</head>', 1)
    tag = '<script src="tsbox.js"></script>'
    if tag not in page:
        sys.exit('make_site.py: index.html does not load tsbox.js as expected')
    page = page.replace(tag, '<script>' + program + '</script>', 1)
    write(single, page)


if __name__ == '__main__':
    main()
