// The Lessons tab under the editor: the course of lessons/ (fetched from
// beside the page, read by the demo's own parser), one lesson's text, and
// its buttons. "Start" applies the lesson's table values and puts its
// starting text (or the reader's text for it, kept from before) into the
// editor; the reader's own kept edit is set aside, untouched, and comes
// back on "Leave the lessons". "Check", and every successful rebuild while
// a lesson is taken, compare the picture with the served Vantrel.glsl's:
// "matches the shipped shaders", or "N pixels differ; at this pixel your
// specular term is ..." with the pixel that differs most marked on the
// picture. Progress and the reader's text per lesson are kept in the
// browser's local storage.
import {editorText, servedFileText, showLessonText} from '../editor/editor.mjs';
import {hasErrors, onBuild} from './build-records.mjs';
import {callDemo, callDemoText, isStopped, whenRunning, writeDemoFile} from './demo.mjs';
import {renderMarkdown} from './lesson-markdown.mjs';

export const progressKey = 'glintara:lessons:progress';
export const lessonTextKey = (name) => `glintara:lesson:${name}:text`;

const storage = (() => {
    try {
        return window.localStorage;
    } catch (blocked) {
        return null;
    }
})();

let course = null;  // {lessons: [{name, title, text}], problems: [...]}
let selected = null;  // the lesson shown
let taken = null;  // the lesson started, or null
let textBefore = null;  // the editor's text before the lessons
let elements = null;
let markCourseLoaded;
const courseLoaded = new Promise((resolve) => { markCourseLoaded = resolve; });

function stored(key) {
    try {
        return storage === null ? null : storage.getItem(key);
    } catch (refused) {
        return null;
    }
}

function store(key, value) {
    try {
        if (storage !== null) storage.setItem(key, value);
    } catch (refused) {
        // Not kept: the page still works, a reload forgets it.
    }
}

function progress() {
    try {
        const value = JSON.parse(stored(progressKey) ?? '{}');
        return value !== null && typeof value === 'object' ? value : {};
    } catch (notJson) {
        return {};
    }
}

function markPassed(name) {
    const now = progress();
    now[name] = 'passed';
    store(progressKey, JSON.stringify(now));
}

// ---- the course ------------------------------------------------------------------

function indexNames(indexText) {
    return indexText.split('\n').map((line) => line.trim().split(/\s+/)[0])
        .filter((name) => name !== '' && !name.startsWith('#'));
}

async function fetchText(path) {
    const response = await fetch(path, {cache: 'no-store'});
    if (!response.ok) throw new Error(`${path}: ${response.status}`);
    return new Uint8Array(await response.arrayBuffer());
}

// Every file of the course into the demo's /lessons, then read by the demo.
async function loadCourse() {
    const index = await fetchText('lessons/index');
    writeDemoFile('/lessons/index', index);
    const names = indexNames(new TextDecoder().decode(index));
    await Promise.all(names.map(async (name) => {
        try {
            writeDemoFile(`/lessons/${name}.lesson`, await fetchText(`lessons/${name}.lesson`));
        } catch (missing) {
            // The demo's parser names the lesson file it cannot open.
        }
    }));
    return JSON.parse(callDemoText('glintara_lessons_load', servedFileText() ?? ''));
}

// ---- the tab -----------------------------------------------------------------------

function make(tag, properties = {}) {
    return Object.assign(document.createElement(tag), properties);
}

function showList() {
    const passed = progress();
    elements.list.replaceChildren(...course.lessons.map((lesson) => {
        const item = make('li');
        const button = make('button', {type: 'button', textContent: lesson.title});
        button.dataset.lesson = lesson.name;
        button.addEventListener('click', () => showLesson(lesson.name));
        item.append(button);
        if (passed[lesson.name] === 'passed') {
            item.dataset.passed = '1';
            item.append(make('span', {className: 'lesson-done', textContent: ' done'}));
        }
        if (taken === lesson.name) item.dataset.taken = '1';
        return item;
    }));
    elements.problems.replaceChildren(
        ...course.problems.map((problem) => make('li', {textContent: problem})));
}

function showLesson(name) {
    const lesson = course.lessons.find((l) => l.name === name);
    if (lesson === undefined) return false;
    selected = name;
    elements.lesson.hidden = false;
    elements.lesson.dataset.lesson = name;
    elements.title.textContent = lesson.title;
    elements.text.replaceChildren(...renderMarkdown(lesson.text));
    updateButtons();
    if (taken !== name) say('', null);
    return true;
}

function updateButtons() {
    const isTaken = taken !== null && taken === selected;
    elements.check.disabled = !isTaken;
    elements.solution.disabled = !isTaken;
    elements.leave.disabled = taken === null;
    elements.start.textContent = stored(lessonTextKey(selected)) === null ? 'Start' : 'Start (your text)';
}

function say(text, passes) {
    elements.result.textContent = text;
    // The same words over the picture: the reader edits in the editor's tab
    // and still sees each check's result.
    elements.line.textContent = text;
    if (passes === null) {
        delete elements.result.dataset.passes;
        hidePixel();
    } else {
        elements.result.dataset.passes = passes ? '1' : '0';
    }
}

function hidePixel() {
    elements.pixel.hidden = true;
    elements.pixelNote.textContent = '';
}

// The pixel that differs most, on the picture: the probe's place when the
// table has one, and a mark over the canvas in any case.
function showPixel(worst) {
    // The table keeps the probed place as fractions of the picture's width
    // and height, the pixel's centre.
    if (callDemoText('glintara_param_get', 'views.probeX') !== 'null') {
        callDemoText('glintara_param_set', 'views.probeX', JSON.stringify((worst.x + 0.5) / worst.width));
        callDemoText('glintara_param_set', 'views.probeY', JSON.stringify((worst.y + 0.5) / worst.height));
    }
    const canvas = document.getElementById('canvas');
    elements.pixel.style.left = `${canvas.offsetLeft + (worst.x + 0.5) * canvas.clientWidth / worst.width}px`;
    elements.pixel.style.top = `${canvas.offsetTop + (worst.y + 0.5) * canvas.clientHeight / worst.height}px`;
    elements.pixel.hidden = false;
    elements.pixel.dataset.x = String(worst.x);
    elements.pixel.dataset.y = String(worst.y);
    elements.pixelNote.textContent = `The pixel that differs most (marked on the picture): ` +
        `${worst.x}, ${worst.y} from the top left, drawn by the ` +
        `${worst.gouraud ? 'Gouraud' : 'Phong'} program.`;
}

function check() {
    if (taken === null || isStopped()) return;
    const answer = JSON.parse(callDemoText('glintara_lesson_check'));
    elements.box.dataset.checks = String(Number(elements.box.dataset.checks ?? '0') + 1);
    if ('problem' in answer) {
        say(`No check: ${answer.problem}.`, false);
        hidePixel();
        return;
    }
    say(answer.line, answer.passes);
    if (answer.passes) {
        hidePixel();
        markPassed(answer.lesson);
        showList();
    } else if (answer.worst !== null) {
        showPixel(answer.worst);
    }
}

// Starts lesson `name`; `text` (a shared link's) in place of the reader's.
export function startLesson(name, text = null) {
    if (course === null || !showLesson(name)) return false;
    const answer = JSON.parse(callDemoText('glintara_lesson_start', name));
    if (!answer.started) {
        say(answer.problem, false);
        return false;
    }
    if (taken === null) textBefore = editorText();
    taken = name;
    elements.box.open = true;
    elements.box.dataset.taken = name;
    const start = text ?? stored(lessonTextKey(name)) ?? answer.text;
    showLessonText(start, (kept) => store(lessonTextKey(name), kept),
                   `Lesson "${course.lessons.find((l) => l.name === name).title}": your text for ` +
                   'it is kept in this browser; your own edit comes back when you leave the lessons.');
    showList();
    updateButtons();
    return true;
}

function showSolution() {
    const answer = JSON.parse(callDemoText('glintara_lesson_solution', editorText() ?? ''));
    if ('problem' in answer) {
        say(`No solution: ${answer.problem}.`, false);
        return;
    }
    showLessonText(answer.text, (kept) => store(lessonTextKey(taken), kept), null);
}

export function leaveLessons() {
    if (taken === null) return;
    callDemo('glintara_lesson_leave');
    taken = null;
    delete elements.box.dataset.taken;
    say('', null);
    showLessonText(textBefore ?? servedFileText() ?? '', null,
                   'Back to your own text: the lessons are left.');
    textBefore = null;
    showList();
    updateButtons();
}

// The lesson taken now, or null (a shared link names it).
export function takenLesson() {
    return taken;
}

// Kept once the course is read (or could not be).
export function whenCourseLoaded() {
    return courseLoaded;
}

function build(box) {
    box.id = 'lessons-box';
    const summary = make('summary', {id: 'lessons-tab', textContent: 'Lessons'});
    const list = make('ol', {id: 'lessons-list'});
    const problems = make('ul', {id: 'lessons-problems'});
    const lesson = make('article', {id: 'lesson', hidden: true});
    const title = make('h3', {id: 'lesson-title'});
    const text = make('div', {id: 'lesson-text'});
    const bar = make('p', {id: 'lesson-bar'});
    const button = (id, label) => make('button', {type: 'button', id, textContent: label});
    const start = button('lesson-start', 'Start');
    const checkButton = button('lesson-check', 'Check');
    const solution = button('lesson-solution', 'Show the solution');
    const leave = button('lesson-leave', 'Leave the lessons');
    bar.append(start, ' ', checkButton, ' ', solution, ' ', leave);
    const result = make('p', {id: 'lesson-result'});
    result.setAttribute('aria-live', 'polite');
    const pixelNote = make('p', {id: 'lesson-pixel-note'});
    lesson.append(title, text, bar, result, pixelNote);
    box.append(summary, list, problems, lesson);
    const line = make('p', {id: 'lesson-line'});
    line.setAttribute('aria-live', 'polite');
    document.getElementById('canvas-box').append(line);
    const pixel = make('div', {id: 'lesson-pixel', hidden: true});
    pixel.setAttribute('aria-hidden', 'true');
    document.getElementById('canvas-box').append(pixel);
    start.addEventListener('click', () => startLesson(selected));
    checkButton.addEventListener('click', check);
    solution.addEventListener('click', showSolution);
    leave.addEventListener('click', leaveLessons);
    elements = {box, list, problems, lesson, title, text, start, check: checkButton, solution,
                leave, result, line, pixel, pixelNote};
}

// Fills <details> `box`; the course loads once the demo runs.
export function attachLessons(box) {
    build(box);
    onBuild((latest) => {
        // After the rebuild's call returns: the check draws with the new programs.
        if (taken !== null && !hasErrors(latest)) {
            setTimeout(() => {
                if (taken !== null && callDemo('glintara_lighting_programs') === 3) check();
            }, 0);
        }
    });
    whenRunning.then(loadCourse).then((loaded) => {
        course = loaded;
        showList();
    }).catch((error) => {
        course = {lessons: [], problems: [`The lessons could not be read: ${error.message}`]};
        showList();
    }).finally(markCourseLoaded);
}
