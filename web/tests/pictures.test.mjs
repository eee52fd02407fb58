// The web pictures agree with the desktop's (tools/glintara_shot) after the
// same keys, with the animation phase fixed as glintara_shot fixes it.
import {test} from 'node:test';
import {canvasPicture, openDemo, pressKeys} from '../support/demo-page.mjs';
import {desktopPicture} from '../support/shot.mjs';
import {useBrowserSession} from '../support/session.mjs';
import {assertFilledAgree, assertOutlinesAgree} from '../support/thresholds.mjs';

const session = useBrowserSession();
const times = (key, n) => Array(n).fill(key);

// web: the keys pressed in the page; desktop: the same keys as
// glintara_shot reads them (upper case is with Shift).
const cases = [
    {name: 'start (outlines)', web: [], desktop: '', outlines: true},
    {name: 'W (filled Gouraud)', web: ['w'], desktop: 'w'},
    {name: 'W P (filled Phong)', web: ['w', 'p'], desktop: 'w p'},
    {name: 'W P S (no specular)', web: ['w', 'p', 's'], desktop: 'w p s'},
    {name: 'W P Shift+H (halfway vector)', web: ['w', 'p', 'Shift+H'], desktop: 'w p H'},
    {name: 'W 2 3 4 (one light)', web: ['w', '2', '3', '4'], desktop: 'w 2 3 4'},
    {name: 'C (outlines, no culling)', web: ['c'], desktop: 'c', outlines: true},
    {name: 'Shift+M x 10 (finer outlines)', web: times('Shift+M', 10), desktop: 'M*10', outlines: true},
    {name: 'Right x 20, Up x 10 (turned view)',
     web: [...times('ArrowRight', 20), ...times('ArrowUp', 10)], desktop: 'Right*20 Up*10', outlines: true},
];

for (const c of cases) {
    test(`picture: ${c.name}`, async () => {
        const demo = await openDemo(session.context, session.url);
        await pressKeys(demo, c.web);
        const web = await canvasPicture(demo);
        const desktop = desktopPicture(c.desktop);
        (c.outlines ? assertOutlinesAgree : assertFilledAgree)(web, desktop, c.name);
        await demo.page.close();
    });
}
