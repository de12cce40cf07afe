// Texts the boot script shows where the tour cannot be read.

export function fileAccessMessage(pageName) {
    const page = escapeHtml(pageName || 'the tour page');
    return {
        title: 'Open this tour through a web server',
        html:
            `This browser does not let a page opened from the disk read the tour's files beside it, so the tour cannot start here. ` +
            `Put the tour folder on a web site, or serve it on this computer: for example run <code>python3 -m http.server 8000</code> in the tour folder ` +
            `and open <code>http://localhost:8000/${page}</code> in the browser.`,
    };
}

export function escapeHtml(text) {
    return String(text).replace(/[&<>"']/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' }[c]));
}
