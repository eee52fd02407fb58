// Each marked line's message shown under the line itself, in the text, so
// that it is read where the fault is without pointing at the mark.
import {StateEffect, StateField} from '@codemirror/state';
import {Decoration, EditorView, WidgetType} from '@codemirror/view';

class MessageWidget extends WidgetType {
    constructor(severity, message) {
        super();
        this.severity = severity;
        this.message = message;
    }

    eq(other) {
        return other.severity === this.severity && other.message === this.message;
    }

    toDOM() {
        const box = document.createElement('div');
        box.className = `glintara-inline-message ${this.severity}`;
        box.textContent = this.message;
        return box;
    }
}

// [{line, severity, message}] for the document now in the editor.
export const setInlineMessages = StateEffect.define();

export const inlineMessages = StateField.define({
    create: () => Decoration.none,
    update(messages, transaction) {
        let shown = messages.map(transaction.changes);
        for (const effect of transaction.effects) {
            if (effect.is(setInlineMessages)) {
                const doc = transaction.state.doc;
                shown = Decoration.set(effect.value.map((mark) => Decoration.widget({
                    widget: new MessageWidget(mark.severity, mark.message),
                    block: true,
                    side: 1,
                }).range(doc.line(mark.line).to)));
            }
        }
        return shown;
    },
    provide: (field) => EditorView.decorations.from(field),
});
