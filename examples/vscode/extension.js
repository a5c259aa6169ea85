// Starts `veneerkit lsp` for the skin files VS Code opens, through the language client library.
'use strict';
const vscode = require('vscode');
const {LanguageClient} = require('vscode-languageclient/node');

let client;

function activate() {
  const settings = vscode.workspace.getConfiguration('veneerkit');
  const args = ['lsp'];
  if (settings.get('skinsFolder')) args.push('--skins', settings.get('skinsFolder'));
  if (settings.get('schema')) args.push('--schema', settings.get('schema'));
  client = new LanguageClient(
      'veneerkit', 'Veneerkit', {command: settings.get('command'), args},
      {documentSelector: [{scheme: 'file', language: 'veneerkit-skin'}]});
  return client.start();
}

function deactivate() {
  return client ? client.stop() : undefined;
}

module.exports = {activate, deactivate};
