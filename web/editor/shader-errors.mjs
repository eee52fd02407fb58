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
        if (record.summary) {
            continue;
        }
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

// The problems list of `build`: one entry per place, not per record. Records
// that are no problems of their own (summary) are left out; records of one
// message at the same lines (an error of a block both programs compile) are
// one entry naming every program. Each entry: {lines, severity, text}.
export function problemEntries(build, lineCount) {
    const lastLine = Math.max(lineCount, 1);
    const entries = new Map();
    for (const record of build.records) {
        if (record.summary || record.marks.length === 0) {
            continue;
        }
        const lines = record.marks.map((line) => Math.min(Math.max(line, 1), lastLine));
        const key = `${lines.join(',')}\n${record.stage}\n${record.severity}\n${record.message}`;
        let entry = entries.get(key);
        if (entry === undefined) {
            entry = {lines, severity: record.severity, record, programs: []};
            entries.set(key, entry);
        }
        if (record.program !== null && !entry.programs.includes(record.program)) {
            entry.programs.push(record.program);
        }
    }
    return [...entries.values()].map(({lines, severity, record, programs}) => {
        const where = lines.length === 1 ? `line ${lines[0]}` : `lines ${lines.join(', ')}`;
        const which = programs.length > 1 ? ` (${programs.join(' and ')} programs)` : '';
        return {lines, severity, text: `${where}${which}: ${recordText(record)}`};
    });
}
