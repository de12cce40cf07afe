// A small reader for the tour configuration's XML: elements, text and the standard entities.
// The publisher writes no attributes, but they are skipped rather than refused.

export class XmlError extends Error {}

const TOKEN = /<!--[\s\S]*?-->|<\?[\s\S]*?\?>|<!DOCTYPE[^>]*>|<!\[CDATA\[([\s\S]*?)\]\]>|<\/([^\s>]+)\s*>|<([^\s/>!?]+)((?:\s+[^\s=/>]+\s*=\s*(?:"[^"]*"|'[^']*'))*)\s*(\/?)>|([^<]+)/g;
const ENTITIES = { lt: '<', gt: '>', amp: '&', quot: '"', apos: "'" };

function decodeEntities(text) {
    return text.replace(/&(#x[0-9a-fA-F]+|#\d+|[a-zA-Z]+);/g, (whole, name) => {
        if (name[0] === '#') {
            const code = name[1] === 'x' ? parseInt(name.slice(2), 16) : parseInt(name.slice(1), 10);
            return Number.isFinite(code) && code <= 0x10ffff ? String.fromCodePoint(code) : whole;
        }
        return ENTITIES[name] ?? whole;
    });
}

// The document's one root element as { name, children, text }.
export function parseXml(source) {
    const top = { name: '', children: [], text: '' };
    const stack = [top];
    TOKEN.lastIndex = 0;
    let at = 0;
    let match;
    while ((match = TOKEN.exec(source))) {
        if (match.index !== at) throw new XmlError(`unexpected "<" at ${at}`);
        at = TOKEN.lastIndex;
        const [, cdata, closing, opening, , selfClosing, text] = match;
        const current = stack[stack.length - 1];
        if (closing) {
            if (stack.length === 1 || current.name !== closing) throw new XmlError(`unexpected </${closing}>`);
            stack.pop();
        } else if (opening) {
            if (stack.length === 1 && top.children.length) throw new XmlError('more than one root element');
            const element = { name: opening, children: [], text: '' };
            current.children.push(element);
            if (!selfClosing) stack.push(element);
        } else if (cdata !== undefined) {
            current.text += cdata;
        } else if (text !== undefined) {
            if (stack.length === 1 && text.trim()) throw new XmlError('text outside the root element');
            current.text += decodeEntities(text);
        }
    }
    if (at !== source.length) throw new XmlError(`unexpected "<" at ${at}`);
    if (stack.length !== 1) throw new XmlError(`<${stack[stack.length - 1].name}> is not closed`);
    if (top.children.length !== 1) throw new XmlError('no root element');
    return top.children[0];
}
