// A lesson's Markdown as page elements, kept simple on purpose: headings
// (#, ##, ###), paragraphs (lines joined until an empty line), code blocks
// (lines indented by four spaces, or between ``` fences) and `code` inside
// a line. Every text goes in as text, never as HTML, so a lesson file
// cannot put markup or scripts into the page.

function inlineInto(element, text) {
    const parts = text.split('`');
    parts.forEach((part, i) => {
        if (part === '') return;
        if (i % 2 === 1 && i < parts.length - 1) {
            const code = document.createElement('code');
            code.textContent = part;
            element.append(code);
        } else {
            element.append(i % 2 === 1 ? '`' + part : part);
        }
    });
}

// The blocks of `markdown`: [{kind: 'heading', level, text} | {kind:
// 'paragraph', text} | {kind: 'code', text}].
export function markdownBlocks(markdown) {
    const blocks = [];
    let paragraph = [];
    let code = null;
    let fenced = false;
    const endParagraph = () => {
        if (paragraph.length > 0) blocks.push({kind: 'paragraph', text: paragraph.join(' ')});
        paragraph = [];
    };
    const endCode = () => {
        if (code !== null) {
            while (code.length > 0 && code[code.length - 1].trim() === '') code.pop();
            blocks.push({kind: 'code', text: code.join('\n')});
        }
        code = null;
    };
    for (const line of markdown.split('\n')) {
        if (fenced) {
            if (line.trim().startsWith('```')) {
                fenced = false;
                endCode();
            } else {
                code.push(line);
            }
        } else if (line.trim().startsWith('```')) {
            endParagraph();
            endCode();
            fenced = true;
            code = [];
        } else if (line.startsWith('    ') && (code !== null || paragraph.length === 0)) {
            code = code ?? [];
            code.push(line.slice(4));
        } else if (line.trim() === '') {
            endParagraph();
            if (code !== null) code.push('');
        } else {
            endCode();
            const heading = /^(#{1,3})\s+(.*)$/.exec(line);
            if (heading !== null) {
                endParagraph();
                blocks.push({kind: 'heading', level: heading[1].length, text: heading[2]});
            } else {
                paragraph.push(line.trim());
            }
        }
    }
    endParagraph();
    endCode();
    return blocks;
}

// The elements of `markdown`, headings one level below `topLevel`.
export function renderMarkdown(markdown, topLevel = 3) {
    return markdownBlocks(markdown).map((block) => {
        if (block.kind === 'code') {
            const pre = document.createElement('pre');
            const code = document.createElement('code');
            code.textContent = block.text;
            pre.append(code);
            return pre;
        }
        const element = document.createElement(
            block.kind === 'heading' ? `h${Math.min(6, topLevel + block.level)}` : 'p');
        inlineInto(element, block.text);
        return element;
    });
}
