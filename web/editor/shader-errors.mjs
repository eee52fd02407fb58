// The editor's marks for one build of Vantrel.glsl, from the demo's build
// records: each record names the file lines it marks ("marks") and says
// what happened ("message"); a record that marks no line goes to the list
// of general problems. The demo maps every driver message to its file line;
// this module only groups, so nothing here knows the demo's wording, its
// loader or its blocks. No DOM here: node tests run it.

// The text shown for a record: a link record names its program, which the
// driver's own message does not.
export function recordText(record) {
    if (record.stage === 'link' && record.program !== null) {
        const what = record.severity === 'error' ? 'failed' : 'warned';
        return record.message === ''
            ? `Link of the ${record.program} program ${what}.`
            : `Link of the ${record.program} program ${what}:\n${record.message}`;
    }
    return record.message;
}

// `build`: the parsed JSON of one build; `lineCount`: the lines the editor
// has (a loader error at the end of the file names the line after the
// last, and is marked on the last).
// Returns {marks: [{line, severity, message}] in line order, one per line,
// an error where any record of the line is one, each text once;
// general: [message]}.
export function marksOfBuild(build, lineCount) {
    const byLine = new Map();
    const general = [];
    const lastLine = Math.max(lineCount, 1);
    for (const record of build.records) {
        const text = recordText(record);
        if (record.marks.length === 0) {
            if (!general.includes(text)) {
                general.push(text);
            }
            continue;
        }
        for (const fileLine of record.marks) {
            const line = Math.min(Math.max(fileLine, 1), lastLine);
            let mark = byLine.get(line);
            if (mark === undefined) {
                mark = {line, severity: record.severity, texts: []};
                byLine.set(line, mark);
            }
            if (record.severity === 'error') {
                mark.severity = 'error';
            }
            if (!mark.texts.includes(text)) {
                mark.texts.push(text);
            }
        }
    }
    if (build.omitted > 0) {
        general.push(`${build.omitted} more problems are not listed (see the console).`);
    }
    const marks = [...byLine.values()]
        .sort((a, b) => a.line - b.line)
        .map(({line, severity, texts}) => ({line, severity, message: texts.join('\n')}));
    return {marks, general};
}
