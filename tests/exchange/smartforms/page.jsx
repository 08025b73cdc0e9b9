// SPDX-License-Identifier: GPL-3.0-or-later
// The page a record system embeds the Smart Forms renderer in, at its simplest: the form of a
// Questionnaire (and a response, if given) rendered in #form. The test drives it through
// window.zalForm.
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import {
    BaseRenderer,
    buildForm,
    getResponse,
    RendererThemeProvider,
} from '@aehrc/smart-forms-renderer';
import { createRoot } from 'react-dom/client';

const queryClient = new QueryClient();
let root = null;

window.zalForm = {
    // Renders `questionnaire`, with `response` loaded if given (a filled or populated one).
    async render(questionnaire, response) {
        // No terminology server: every choice of ZAL's Questionnaire lists its options.
        await buildForm({ questionnaire, questionnaireResponse: response || undefined,
            terminologyServerUrl: 'http://127.0.0.1:9/fhir' });
        if (!root) {
            root = createRoot(document.getElementById('form'));
            root.render(
                <RendererThemeProvider>
                    <QueryClientProvider client={queryClient}>
                        <BaseRenderer />
                    </QueryClientProvider>
                </RendererThemeProvider>);
        }
    },
    response() {
        return getResponse();
    },
};
