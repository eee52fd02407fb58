// The picture on the whole screen, through the Fullscreen API (keys belong
// to the demo, so no key of the page's own asks for it; the browser's
// Escape leaves it). A browser that refuses leaves the page as it was and
// says so in the picture's note.

export function attachFullScreen(button, box, say) {
    if (typeof box.requestFullscreen !== 'function') {
        button.hidden = true;
        return;
    }
    button.addEventListener('click', () => {
        let asked;
        try {
            asked = box.requestFullscreen();
        } catch (error) {
            asked = Promise.reject(error);
        }
        Promise.resolve(asked).catch((error) => {
            const why = error && error.message ? `: ${error.message}` : '';
            say(`The browser refused full screen${why}.`);
        });
    });
}
